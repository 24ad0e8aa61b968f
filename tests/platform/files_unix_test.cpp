// What the file writer promises on Linux and other POSIX systems beyond
// the portable cases: user-only files, and a write that fails halfway.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files_test.h"
#include "platform/files.h"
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

}  // namespace
}  // namespace platform
