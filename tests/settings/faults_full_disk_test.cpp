// A full disk when the window closes: storing the login and writing the
// transcript fail with a clear error, the old login stays whole, and no
// half-written file is left to be taken for a whole one.
//
// Each case runs in a child process with a mount namespace of its own and
// a small tmpfs, so a real ENOSPC comes from a real file system (root only).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include "settings_temp_folder.h"
#include "load_outcome.h"
#include "settings/settings.h"
#include "settings/settings_unix.h"
#include "transcript/transcript_writer.h"

namespace settings::detail {
namespace {

using testing_support::LoadOutcome;
using testing_support::outcomeOf;

namespace fs = std::filesystem;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::TempFolder;
using transcript::TranscriptError;
using transcript::TranscriptFolders;
using transcript::TranscriptWritten;
using transcript::writeTranscript;

constexpr int kSkip = 77;

// Takes every free byte of the file system that holds `folder`.
void fill(const fs::path& folder) {
  const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

class FullDisk : public testing::Test {
 protected:
  // Runs `body` in a child where `disk` is a fresh tmpfs of `size` bytes.
  void onSmallDisk(const char* size, const std::function<void()>& body) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    fs::create_directories(disk);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("ostrel-full", disk.c_str(), "tmpfs", 0,
                  (std::string("mode=0700,size=") + size).c_str()) != 0)
        _exit(kSkip);
      body();
      _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed: " << status;
    if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures above";
  }

  TempFolder temp;
  fs::path disk = temp.path() / "disk";
  SettingsPlace place{disk / "Ostrel_CDMA" / "settings", {disk / "Ostrel_CDMA" / "key", {}}};
};

TEST_F(FullDisk, StoreFailsClearlyAndTheOldLoginStaysWhole) {
  onSmallDisk("256k", [&] {
    storeLogin({"old.host", "old", "old password"}, place);
    const std::string before = readFile(place.file);
    fill(disk);
    try {
      storeLogin({"new.host", "new", "new password"}, place);
      ADD_FAILURE() << "stored on a full disk";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(place.file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readFile(place.file), before);
    EXPECT_EQ(namesIn(place.file.parent_path()), (std::set<std::string>{"key", "settings"}));
    EXPECT_EQ(loadLogin(place).host, "old.host");

    fs::remove(disk / "filler");
    storeLogin({"new.host", "new", "new password"}, place);
    EXPECT_EQ(loadLogin(place).password, "new password");
  });
}

TEST_F(FullDisk, FirstStoreFailsWithoutLeavingAKeyOrAFile) {
  onSmallDisk("256k", [&] {
    fill(disk);
    EXPECT_THROW(storeLogin({"h", "u", "p"}, place), SettingsError);
    const std::set<std::string> left = namesIn(place.file.parent_path());
    EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << *left.begin();
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.host, std::nullopt);

    fs::remove(disk / "filler");
    storeLogin({"h", "u", "p"}, place);
    EXPECT_EQ(loadLogin(place).password, "p");
  });
}

// The transcript is bigger than the disk: both folders fail, the message
// names both, and neither keeps a cut transcript.
TEST_F(FullDisk, TranscriptThatDoesNotFitFailsNamingBothFoldersAndLeavesNoCutFile) {
  onSmallDisk("1m", [&] {
    const std::string bytes(3 << 20, 't');
    const TranscriptFolders folders{(disk / "program").string() + "/",
                                    (disk / "data").string() + "/"};
    fs::create_directories(disk / "program");
    try {
      writeTranscript(bytes, folders, "22.12.2026 3:04:05");
      ADD_FAILURE() << "written to a full disk";
    } catch (const TranscriptError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(folders.program), std::string::npos) << message;
      EXPECT_NE(message.find(folders.userData), std::string::npos) << message;
      EXPECT_NE(message.find("No space left"), std::string::npos) << message;
    }
    EXPECT_EQ(namesIn(disk / "program"), std::set<std::string>{});
    EXPECT_EQ(namesIn(disk / "data"), std::set<std::string>{});
  });
}

TEST_F(FullDisk, TranscriptGoesToTheUsersFolderWhenTheProgramsIsFullAndLeavesNoCutFileThere) {
  const fs::path userData = temp.path() / "data";
  onSmallDisk("1m", [&] {
    const std::string bytes(3 << 20, 't');
    const TranscriptFolders folders{(disk / "program").string() + "/", userData.string() + "/"};
    fs::create_directories(disk / "program");
    const TranscriptWritten written = writeTranscript(bytes, folders, "22.12.2026 3:04:05");
    EXPECT_TRUE(written.fallback);
    EXPECT_EQ(readFile(written.path), bytes);
    EXPECT_EQ(namesIn(disk / "program"), std::set<std::string>{});
  });
}

}  // namespace
}  // namespace settings::detail
