#pragma once
// Which folders a transcript goes to, and when the place it went to is worth
// telling the user.
#include "transcript/transcript_writer.h"

namespace transcript {

// The folders to write to for a program in `where.program` (see
// program_folder.h): the program's folder, the user's data folder when that
// fails. A program installed in a system folder (isSystemProgramFolder) has
// no folder of its own to write beside: the user's data folder is its only
// place.
TranscriptFolders transcriptFoldersFor(const TranscriptFolders& where);

// The same for the running program.
TranscriptFolders usualTranscriptFolders();

// Whether the user must be told where the transcript went: only when the
// program's folder was meant to take it and could not.
bool wentElsewhere(const TranscriptFolders& folders, const TranscriptWritten& written);

}  // namespace transcript
