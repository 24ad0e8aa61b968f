#pragma once
// Writes the transcript at close under a name made of the local date and
// time in the user's regional formats.
#include <stdexcept>
#include <string>
#include <string_view>

namespace transcript {

class TranscriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TranscriptWritten {
  std::string path;  // the file written (UTF-8 on Windows, bytes on Linux)
  bool fallback;     // true when the program's folder could not be written
};

// The two places a transcript may go, each ending with its separator (see
// program_folder.h).
struct TranscriptFolders {
  std::string program;
  std::string userData;
};

// Writes `bytes` to the program's folder, or to the user's data folder when
// that fails (an installed program: see transcript_folders.h), named after
// the date and time text given (regional_time.h); throws TranscriptError
// when both fail. An empty folder counts as one that cannot be written; the
// user's data folder is created when missing.
TranscriptWritten writeTranscript(std::string_view bytes, const TranscriptFolders& folders,
                                  std::string_view dateTime);

}  // namespace transcript
