/*
 * Picks the pair of folders for writeTranscript and judges its result.
 */
#include "transcript/transcript_folders.h"

#include "transcript/program_folder.h"

namespace transcript {

TranscriptFolders transcriptFoldersFor(const TranscriptFolders& where) {
  if (isSystemProgramFolder(where.program)) return {where.userData, where.userData};
  return where;
}

TranscriptFolders usualTranscriptFolders() {
  return transcriptFoldersFor({programFolder(), userDataFolder()});
}

bool wentElsewhere(const TranscriptFolders& folders, const TranscriptWritten& written) {
  // With equal folders fallback can still be true: only the second attempt creates a missing
  // folder, yet the transcript is where it was meant to go.
  return written.fallback && folders.program != folders.userData;
}

}  // namespace transcript
