/*
 * Checks where the transcript goes when the program closes, and whether the user is to be told. A
 * table runs writeTranscriptAtClose with different program folders and one user data folder, then
 * compares the path, the bytes and the announce flag. The cases share one scratch folder and one
 * time, so each must clear away what the last one wrote. A separate test covers the failure of
 * both folders.
 */
#include "transcript/transcript_at_close.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "read_file.h"
#include "scratch_folders.h"
#include "tests/support/calendar_time.h"
#include "transcript/regional_time.h"
#include "transcript/transcript_name.h"

namespace {

namespace fs = std::filesystem;
using transcript::TranscriptError;
using transcript::TranscriptFolders;
using transcript::writeTranscriptAtClose;
using transcript::testing_support::readFile;

const std::tm kWhen = testing_support::at(2009, 12, 21, 14, 5, 33);
const std::string kBytes = "router login: \r\n";

// A folder the system's programs share: never one to write beside.
std::string systemFolder() {
#ifdef _WIN32
  const char* root = std::getenv("SystemRoot");
  return root ? std::string(root) + "\\" : std::string("C:\\Windows\\");
#else
  return "/usr/bin/";
#endif
}

class TranscriptAtCloseTest : public transcript::testing_support::ScratchFolders {};

// The user is told only when the program's folder was meant to take the
// transcript and the user's data folder took it instead.
TEST_F(TranscriptAtCloseTest, WritesWhereTheFoldersSayAndAnnouncesOnlyAMissedProgramFolder) {
  struct Case {
    const char* name;
    std::string program;
    std::string writtenIn;
    bool announce;
  };
  // The last two cases both end in the user's folder but differ in `announce`: an unknown program
  // folder counts as missed, a system folder was never meant to take the file. That holds even for
  // root, who could write there.
  const std::vector<Case> cases = {
      {"the program's folder takes it", program_, program_, false},
      {"the program's folder cannot be written", unusable_, userData_, true},
      {"the program's folder is unknown", "", userData_, true},
      {"an installed program has the user's folder alone", systemFolder(), userData_, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The user's folder is missing at the start of each case, so the write has to create it.
    fs::remove_all(userData_);
    const auto atClose =
        writeTranscriptAtClose(kBytes, TranscriptFolders{c.program, userData_}, kWhen);
    // Built with the same default regional settings as the writer's, so the test holds under any
    // user locale.
    const std::string expected =
        transcript::transcriptFileName(c.writtenIn, transcript::regionalDateTime(kWhen));
    EXPECT_EQ(atClose.written.path, expected);
    EXPECT_EQ(readFile(expected), kBytes);
    EXPECT_EQ(atClose.announce, c.announce);
    if (fs::exists(expected)) fs::remove(expected);
  }
  // The first case's file was removed above, so anything found here was left behind by a write.
  EXPECT_TRUE(fs::is_empty(program_));
}

TEST_F(TranscriptAtCloseTest, FailsWhenNoFolderTakesIt) {
  const std::string otherUnusable =
      (root_ / "file" / "data").string() + transcript::testing_support::kSep;
  EXPECT_THROW(writeTranscriptAtClose(kBytes, TranscriptFolders{unusable_, otherUnusable}, kWhen),
               TranscriptError);
}

}  // namespace
