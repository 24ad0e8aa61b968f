#include "transcript/transcript_writer.h"

#include "platform/files.h"
#ifndef _WIN32
#include "platform/stale_temporaries.h"
#endif
#include "transcript/regional_time.h"
#include "transcript/transcript_folders.h"
#include "transcript/transcript_name.h"

namespace transcript {

namespace {

struct Attempt {
  std::string path;
  std::string why;  // empty when the file was written
};

Attempt writeIn(const std::string& folder, std::string_view bytes, std::string_view dateTime,
                bool createFolder) {
  if (folder.empty()) return {"", "nelze ji zjistit"};
  Attempt attempt{transcriptFileName(folder, dateTime), ""};
  try {
    if (createFolder) platform::makeFolders(folder);
#ifndef _WIN32
    // What a killed close left (a transcript's temporary file) goes now.
    platform::removeStaleTemporaries(folder, ".txt");
#endif
    // Another run's file of the same second, or whatever another user put
    // under the name, stays: this run takes the next free number.
    attempt.path = platform::writeNewFile(
        [&](int number) { return transcriptFileName(folder, dateTime, number); }, bytes);
  } catch (const platform::FileError& e) {
    attempt.why = e.reason();
  }
  return attempt;
}

// `folder` names the place when its path is unknown (Czech genitive).
std::string describe(const char* folder, const Attempt& attempt) {
  std::string where = attempt.path.empty() ? std::string(folder) : "„" + attempt.path + "“";
  return where + " (" + attempt.why + ")";
}

}  // namespace

// A program installed where the user cannot write (Program Files, /usr/bin)
// would otherwise keep failing at every close and so keep its window open:
// the user's own data folder takes the transcript instead.
TranscriptWritten writeTranscript(std::string_view bytes, const TranscriptFolders& folders,
                                  std::string_view dateTime) {
  if (bytes.empty()) return {"", false};
  Attempt first = writeIn(folders.program, bytes, dateTime, false);
  if (first.why.empty()) return {first.path, false};
  Attempt second = writeIn(folders.userData, bytes, dateTime, true);
  if (second.why.empty()) return {second.path, true};
  throw TranscriptError("Záznam komunikace nelze uložit do " + describe("složky programu", first) +
                        " ani do " + describe("složky dat uživatele", second) + ".");
}

}  // namespace transcript
