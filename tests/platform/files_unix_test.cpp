// What the file writer promises on Linux and other POSIX systems beyond
// the portable cases: user-only files, and a write that fails halfway.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files_test.h"
#include "platform/files.h"
#include "platform/stale_temporaries.h"
#include "tests/support/file_size_limit.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using FileWriterUnix = testing_support::WriterFolder;

// Files and folders are for the user only whatever the umask: a transcript
// holds what the router said, a password it echoed too.
class FileWriterUnderUmask : public testing_support::WriterFolder,
                             public testing::WithParamInterface<mode_t> {
 protected:
  void SetUp() override {
    WriterFolder::SetUp();
    previous_ = ::umask(GetParam());
  }
  void TearDown() override {
    ::umask(previous_);
    WriterFolder::TearDown();
  }
  mode_t previous_ = 0;
};

TEST_P(FileWriterUnderUmask, FoldersAre0700AndFiles0600) {
  const std::string folder = (root_ / "a" / "b").string();
  makeFolders(folder);
  writeFile(folder + "/settings", "x");
  const std::string transcript = writeNewFile([&](int) { return folder + "/transcript"; }, "y");
  writeFile(folder + "/key", "z", IfExists::Keep);
  for (const fs::path& made : {root_ / "a", root_ / "a" / "b"})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;
  for (const std::string& file : {folder + "/settings", transcript, folder + "/key"})
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write)
        << file;
  EXPECT_EQ(read(transcript), "y");
}

INSTANTIATE_TEST_SUITE_P(Umasks, FileWriterUnderUmask, testing::Values(0000, 0022, 0277, 0777),
                         [](const testing::TestParamInfo<mode_t>& test) {
                           return "umask_" + std::to_string(test.param / 64) +
                                  std::to_string(test.param / 8 % 8) +
                                  std::to_string(test.param % 8);
                         });

TEST_F(FileWriterUnix, WriteThatFailsHalfwayLeavesTheOldFileAndNoTemporaryFile) {
  const std::string target = path("target");
  write(target, "old");

  std::string message;
  {
    const FileSizeLimit tiny(16);
    try {
      writeFile(target, std::string(1000, 'n'));
    } catch (const FileError& e) {
      message = e.what();
    }
  }

  EXPECT_EQ(message.rfind("Nelze zapsat soubor " + target + ": ", 0), 0u) << message;
  EXPECT_EQ(read(target), "old");
  EXPECT_EQ(names(), std::set<std::string>{"target"});
}

// What a close killed while writing left (`….txt.XXXXXX`) is removed by the
// next one; everything else in the folder stays.
struct StaleCase {
  const char* name;
  const char* file;
  enum { File, UsersFile, HeldFile, OtherUsersFile, Link, Folder } kind;
  bool removed;
};

const StaleCase kStaleCases[] = {
    {"killed_writers_temporary", "21.12.2009 14.05.33.txt.Ab3xYz", StaleCase::File, true},
    {"numbered_ones_too", "21.12.2009 14.05.33 (2).txt.000000", StaleCase::File, true},
    {"one_a_live_writer_holds", "21.12.2009 14.05.33.txt.Ab3xYz", StaleCase::HeldFile, false},
    {"another_users", "21.12.2009 14.05.33.txt.Ab3xYz", StaleCase::OtherUsersFile, false},
    {"a_link", "21.12.2009 14.05.33.txt.Ab3xYz", StaleCase::Link, false},
    {"a_folder", "21.12.2009 14.05.33.txt.Ab3xYz", StaleCase::Folder, false},
    {"a_transcript", "21.12.2009 14.05.33.txt", StaleCase::File, false},
    {"five_characters", "21.12.2009 14.05.33.txt.Ab3xY", StaleCase::File, false},
    {"seven_characters", "21.12.2009 14.05.33.txt.Ab3xYz1", StaleCase::File, false},
    {"not_letters", "21.12.2009 14.05.33.txt.Ab3-Yz", StaleCase::File, false},
    {"another_suffix", "settings.Ab3xYz", StaleCase::File, false},
    {"the_suffix_alone", ".txt.Ab3xYz", StaleCase::File, false},
    {"users_backup", "notes.txt.backup", StaleCase::UsersFile, false},
};

class StaleTemporaries : public testing_support::WriterFolder,
                         public testing::WithParamInterface<StaleCase> {};

TEST_P(StaleTemporaries, OnlyTheProgramsOwnThatNobodyWritesGo) {
  const StaleCase& c = GetParam();
  const std::string file = path(c.file);
  int held = -1;
  // Mode 0600, as the writer makes its temporary files.
  const auto writeAsTheWriter = [&](const char* bytes) {
    write(file, bytes);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  };
  switch (c.kind) {
    case StaleCase::File:
      writeAsTheWriter("half a transcript");
      break;
    case StaleCase::UsersFile:  // as the user's programs make it
      write(file, "notes");
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
      break;
    case StaleCase::HeldFile:
      writeAsTheWriter("being written");
      held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
      break;
    case StaleCase::OtherUsersFile:
      if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
      writeAsTheWriter("someone else's");
      ASSERT_EQ(::chown(file.c_str(), 4321, 4321), 0);
      break;
    case StaleCase::Link:
      write(path("target"), "x");
      fs::create_symlink(path("target"), file);
      break;
    case StaleCase::Folder:
      fs::create_directory(file);
      break;
  }
  write(path("21.12.2009 14.05.33.txt"), "an earlier transcript");
  const std::set<std::string> before = names();
  EXPECT_EQ(removeStaleTemporaries(root_.string() + "/", ".txt"), c.removed ? 1 : 0);
  std::set<std::string> expected = before;
  if (c.removed) expected.erase(c.file);
  EXPECT_EQ(names(), expected);
  if (held >= 0) ::close(held);
}

INSTANTIATE_TEST_SUITE_P(Entries, StaleTemporaries, testing::ValuesIn(kStaleCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The writer holds its temporary file's lock until the file has its name:
// a cleaning close of another run meanwhile leaves it alone. (The temporary
// file, `log.txt.XXXXXX`, is one the cleaning would take but for the lock.)
TEST_F(FileWriterUnix, TemporaryFileIsHeldWhileItWaitsForItsName) {
  write(path("log.txt"), "taken");
  int removedMeanwhile = -1;
  std::set<std::string> seen;
  const std::string written = writeNewFile(
      [&](int number) {
        if (number == 2) {
          seen = names();
          removedMeanwhile = removeStaleTemporaries(root_.string(), ".txt");
        }
        return path(number == 1 ? "log.txt" : "log (2).txt");
      },
      "y");
  EXPECT_EQ(seen.size(), 2u);  // "log.txt" and the temporary file
  EXPECT_EQ(removedMeanwhile, 0);
  EXPECT_EQ(read(written), "y");
  EXPECT_EQ(names(), (std::set<std::string>{"log.txt", "log (2).txt"}));
}

}  // namespace
}  // namespace platform
