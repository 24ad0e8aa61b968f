// The one file writer of the settings and the transcript, on a real folder.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "files_test.h"

using namespace std::string_literals;

namespace platform {
namespace {

namespace fs = std::filesystem;

// Bytes no text conversion would leave alone.
const std::string kNew = "new\r\n\0\xff\n"s;

// One row of the write table. `what` doubles as the test's name suffix, so it must be unique and
// hold only letters, digits and underscores.
struct WriteCase {
  const char* what;
  std::optional<std::string> before;  // the target's bytes, if it exists
  IfExists ifExists;
  // The result expected of writeFile; false only in the row where Keep meets an existing file.
  bool written;
  std::string after;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class FileWriterWrites : public testing_support::WriterFolder,
                         public testing::WithParamInterface<WriteCase> {};

TEST_P(FileWriterWrites, LeavesTheTargetWholeAndNoTemporaryFile) {
  const WriteCase& c = GetParam();
  const std::string target = path("target");
  // With nullopt nothing is created, so the writer meets a free name.
  if (c.before) write(target, *c.before);
  EXPECT_EQ(writeFile(target, kNew, c.ifExists), c.written);
  EXPECT_EQ(read(target), c.after);
  // A temporary file left beside the target would show here as a second entry.
  EXPECT_EQ(names(), std::set<std::string>{"target"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileWriterWrites,
    testing::Values(WriteCase{"new_file", std::nullopt, IfExists::Replace, true, kNew},
                    // a longer old file must not show through the new one
                    WriteCase{"longer_file_replaced_whole", std::string(1000, 'o'),
                              IfExists::Replace, true, kNew},
                    WriteCase{"new_file_when_keeping", std::nullopt, IfExists::Keep, true, kNew},
                    WriteCase{"existing_file_kept", "old"s, IfExists::Keep, false, "old"}),
    [](const testing::TestParamInfo<WriteCase>& test) { return std::string(test.param.what); });

struct FailCase {
  const char* what;
  // Prepares the folder and returns the target that cannot be written.
  std::function<std::string(testing_support::WriterFolder&)> prepare;
  // Empty for folder_missing: the writer must not create the folder it lacks.
  std::set<std::string> left;               // the folder's entries afterwards
  // Keys are relative to root_, such as "target/inside"; names() sees only the top level, so
  // deeper files are checked by their bytes.
  std::map<std::string, std::string> kept;  // files below it, as they were
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.what; }

class FileWriterFails : public testing_support::WriterFolder,
                        public testing::WithParamInterface<FailCase> {};

TEST_P(FileWriterFails, ThrowsAndLeavesNoTemporaryFile) {
  const FailCase& c = GetParam();
  // The fixture hands itself to the row, which can use the helpers because they are public.
  const std::string target = c.prepare(*this);
  try {
    writeFile(target, kNew);
    // FAIL returns from the test at once, so the checks after the catch run only when FileError
    // was thrown.
    FAIL() << "written";
  } catch (const FileError& e) {
    const std::string message = e.what();
    EXPECT_FALSE(e.reason().empty());
    // The message has to close with the same reason that reason() gives alone, after a colon and a
    // space.
    EXPECT_TRUE(message.ends_with(": " + e.reason())) << message;
    EXPECT_NE(message.find(root_.string()), std::string::npos) << message;
  }
  EXPECT_EQ(names(), c.left);
  for (const auto& [file, bytes] : c.kept) EXPECT_EQ(read((root_ / file).string()), bytes) << file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileWriterFails,
    testing::Values(FailCase{"folder_missing",
                             [](testing_support::WriterFolder& folder) {
                               return (fs::path(folder.path("missing")) / "target").string();
                             },
                             {},
                             {}},
                    // The rename fails at the very end: what is there stays as it was.
                    FailCase{"target_is_a_folder",
                             [](testing_support::WriterFolder& folder) {
                               fs::create_directory(folder.path("target"));
                               // The file inside makes the folder non-empty, and its bytes prove
                               // afterwards that the failed write did not touch it.
                               folder.write((fs::path(folder.path("target")) / "inside").string(),
                                            "old");
                               return folder.path("target");
                             },
                             {"target"},
                             {{"target/inside", "old"}}}),
    [](const testing::TestParamInfo<FailCase>& test) { return std::string(test.param.what); });

// The transcript's way: whatever holds a name stays, the next free one is taken.
using NewFileWriter = testing_support::WriterFolder;

// A file holds "run 1" and a folder holds "run 2", so both kinds of entry count as taken and the
// third name is the answer.
TEST_F(NewFileWriter, TakesTheFirstFreeNameAndLeavesTakenOnesAlone) {
  write(path("run 1"), "first run");
  fs::create_directory(path("run 2"));
  // Numbers are expected to start at 1: a call with 0 would find "run 0" free and return that.
  const auto nameFor = [this](int number) {
    return path(("run " + std::to_string(number)).c_str());
  };
  EXPECT_EQ(writeNewFile(nameFor, kNew), path("run 3"));
  EXPECT_EQ(read(path("run 1")), "first run");
  EXPECT_TRUE(fs::is_directory(path("run 2")));
  EXPECT_EQ(read(path("run 3")), kNew);
  // The outer parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(names(), (std::set<std::string>{"run 1", "run 2", "run 3"}));
}

TEST_F(NewFileWriter, FailsWhenEveryNameIsTaken) {
  write(path("run 1"), "a");
  write(path("run 2"), "b");
  const auto nameFor = [this](int number) {
    return path(("run " + std::to_string(number)).c_str());
  };
  try {
    // The limit of 2 covers just the two taken names; a third try would find "run 3" free and
    // succeed.
    writeNewFile(nameFor, kNew, 2);
    FAIL() << "written";
  } catch (const FileError& e) {
    // The error has to name the first path tried, not just say that no name was free.
    EXPECT_NE(std::string(e.what()).find(path("run 1")), std::string::npos) << e.what();
  }
  EXPECT_EQ(read(path("run 1")), "a");
  EXPECT_EQ(read(path("run 2")), "b");
  EXPECT_EQ(names(), (std::set<std::string>{"run 1", "run 2"}));
}

}  // namespace
}  // namespace platform
