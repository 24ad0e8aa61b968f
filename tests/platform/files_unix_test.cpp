// What the file writer promises on Linux and other POSIX systems beyond
// the portable cases: user-only files, and a write that fails halfway.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_test.h"
#include "platform/files.h"
#include "tests/support/file_size_limit.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using FileWriterUnix = testing_support::WriterFolder;

TEST_F(FileWriterUnix, FilesAndFoldersAreForTheUserOnly) {
  const std::string folder = (root_ / "a" / "b").string();
  makeFolders(folder);
  writeFile(folder + "/target", "x");
  for (const fs::path& made : {root_ / "a", root_ / "a" / "b"})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;
  EXPECT_EQ(fs::status(folder + "/target").permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
}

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
