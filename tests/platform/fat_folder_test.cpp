// Writing on a file system that keeps no modes (FAT), mounted by
// with_fat_folder.sh at $FAT_FOLDER: chmod fails there and there are no
// hard links, and the writers still write whole files under their names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/files.h"
#include "transcript/transcript_writer.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class FatFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("FAT_FOLDER");
    ASSERT_NE(folder, nullptr) << "run by with_fat_folder.sh";
    // Each case a fresh folder of its own on the FAT file system.
    fat = fs::path(folder) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directory(fat);
    // The premise: this file system refuses modes and hard links.
    const fs::path probe = fat / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    const int chmodded = ::fchmod(fd, 0600);
    const int error = errno;
    ::close(fd);
    ASSERT_NE(chmodded, 0) << "fchmod worked: not a file system without modes";
    EXPECT_TRUE(error == ENOSYS || error == EPERM || error == ENOTSUP) << error;
    EXPECT_NE(::link(probe.c_str(), (fat / "probe2").c_str()), 0);
    fs::remove(probe);
  }

  fs::path fat;
};

TEST_F(FatFolder, WholeFilesAreWrittenReplacedAndKept) {
  const std::string target = (fat / "settings").string();
  EXPECT_TRUE(platform::writeFile(target, "first\n"));
  EXPECT_EQ(readAll(target), "first\n");
  EXPECT_TRUE(platform::writeFile(target, "second\n"));
  EXPECT_EQ(readAll(target), "second\n");
  EXPECT_FALSE(platform::writeFile(target, "third\n", platform::IfExists::Keep));
  EXPECT_EQ(readAll(target), "second\n");
  EXPECT_EQ(namesIn(fat), (std::set<std::string>{"settings"})) << "a temporary file left";
}

TEST_F(FatFolder, NewFilesTakeTheNextFreeNameAndFoldersAreMade) {
  const fs::path sub = fat / "Ostrel_CDMA";
  platform::makeFolders(sub.string());
  ASSERT_TRUE(fs::is_directory(sub));
  const auto nameFor = [&](int n) {
    return (sub / (n == 1 ? "log.txt" : "log (" + std::to_string(n) + ").txt")).string();
  };
  EXPECT_EQ(platform::writeNewFile(nameFor, "one"), nameFor(1));
  EXPECT_EQ(platform::writeNewFile(nameFor, "two"), nameFor(2));
  EXPECT_EQ(readAll(nameFor(1)), "one");
  EXPECT_EQ(readAll(nameFor(2)), "two");
  EXPECT_EQ(namesIn(sub), (std::set<std::string>{"log.txt", "log (2).txt"}));
}

// The program on a stick: the transcript goes beside it, no fallback (before,
// the box said the program's folder was not writable).
TEST_F(FatFolder, TranscriptGoesToTheProgramsFolder) {
  const std::string program = fat.string() + "/";
  const std::string data = (fat / "data").string() + "/";
  const transcript::TranscriptWritten written =
      transcript::writeTranscript("login:\r\n", {program, data}, "2027-01-01 12-00-00");
  EXPECT_FALSE(written.fallback) << written.path;
  EXPECT_EQ(written.path.rfind(program, 0), 0u) << written.path;
  EXPECT_EQ(readAll(written.path), "login:\r\n");
  EXPECT_FALSE(fs::exists(fat / "data"));
}

}  // namespace
