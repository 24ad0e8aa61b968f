/*
 * Settles the folders once and gives the same value to the write and to wentElsewhere, so the
 * announcement is judged by the folders the write used.
 */
#include "transcript/transcript_at_close.h"

#include "transcript/regional_time.h"
#include "transcript/transcript_folders.h"

namespace transcript {

TranscriptAtClose writeTranscriptAtClose(std::string_view bytes,
                                         const std::optional<TranscriptFolders>& where,
                                         const std::tm& local) {
  const TranscriptFolders folders = where ? transcriptFoldersFor(*where) : usualTranscriptFolders();
  // Empty `bytes` creates no file: the path comes back empty and `fallback` false.
  const TranscriptWritten written = writeTranscript(bytes, folders, regionalDateTime(local));
  return {written, wentElsewhere(folders, written)};
}

}  // namespace transcript
