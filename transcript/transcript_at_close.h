#pragma once
// The transcript's write at close: which folders take it, and whether the
// user is told where it went.
#include <ctime>
#include <optional>
#include <string_view>

#include "transcript/transcript_writer.h"

namespace transcript {

struct TranscriptAtClose {
  TranscriptWritten written;
  // The program's folder was meant to take it and could not: the user is
  // told the path it went to instead.
  bool announce;
};

// Writes `bytes` to the folders for a program in `where`
// (transcriptFoldersFor), the running program's when unset, named after
// `local` in the user's regional formats (regional_time.h). Throws
// TranscriptError when no folder takes it.
TranscriptAtClose writeTranscriptAtClose(std::string_view bytes,
                                         const std::optional<TranscriptFolders>& where,
                                         const std::tm& local);

}  // namespace transcript
