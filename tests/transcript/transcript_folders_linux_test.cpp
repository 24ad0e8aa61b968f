#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "transcript/program_folder.h"
#include "transcript/regional_time.h"
#include "transcript/transcript_at_close.h"
#include "transcript/transcript_folders.h"
#include "transcript/transcript_name.h"
#include "transcript/transcript_writer.h"
#include "read_file.h"
#include "tests/support/calendar_time.h"
#include "tests/support/environment_fixture.h"
#include "tests/support/other_users.h"

namespace {

namespace fs = std::filesystem;

class FolderEnvironment : public EnvironmentFixture {};

TEST_F(FolderEnvironment, UserDataFolderUnderXdgDataHome) {
  set("XDG_DATA_HOME", "/tmp/xdg-data");
  set("HOME", "/tmp/home");
  EXPECT_EQ(transcript::userDataFolder(), "/tmp/xdg-data/Ostrel_CDMA/");
}

TEST_F(FolderEnvironment, UserDataFolderUnderHomeWhenXdgUnsetOrRelative) {
  set("HOME", "/tmp/home");
  set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(transcript::userDataFolder(), "/tmp/home/.local/share/Ostrel_CDMA/");
  set("XDG_DATA_HOME", "");
  EXPECT_EQ(transcript::userDataFolder(), "/tmp/home/.local/share/Ostrel_CDMA/");
  set("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(transcript::userDataFolder(), "/tmp/home/.local/share/Ostrel_CDMA/");
}

// Relative HOME and XDG_DATA_HOME together: neither is taken, so the data
// folder never depends on the working folder.
TEST_F(FolderEnvironment, RelativeHomeAndXdgDataHomeAreIgnored) {
  set("HOME", "relative/home");
  set("XDG_DATA_HOME", "relative/data");
  const std::string folder = transcript::userDataFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/') << folder;
  EXPECT_TRUE(folder.ends_with("/.local/share/Ostrel_CDMA/")) << folder;
  EXPECT_EQ(folder.find("relative"), std::string::npos) << folder;
}

// An empty HOME names no folder: the account's home does.
TEST_F(FolderEnvironment, UserDataFolderUnderTheAccountsHomeWhenHomeIsEmpty) {
  set("XDG_DATA_HOME", nullptr);
  set("HOME", "");
  const passwd* account = ::getpwuid(::getuid());
  ASSERT_TRUE(account != nullptr && account->pw_dir != nullptr && *account->pw_dir != '\0');
  EXPECT_EQ(transcript::userDataFolder(),
            std::string(account->pw_dir) + "/.local/share/Ostrel_CDMA/");
}

TEST(ProgramFolder, IsTheExecutablesFolderNotTheWorkingFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  const std::string folder = transcript::programFolder();
  fs::current_path(before);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(fs::equivalent(folder + "transcript_test", "/proc/self/exe")) << folder;
}

// An installed program never writes beside itself (root could, into
// /usr/bin): its transcripts go to the user's data folder alone, and since
// that is where they belong no notice follows.
TEST(TranscriptFolders, InstalledProgramWritesToTheUsersDataFolderOnly) {
  const std::string data = "/home/u/.local/share/Ostrel_CDMA/";
  struct Case {
    std::string program;
    bool installed;
    bool onlyWhereWritable = false;  // a folder that is there: root may write it
  };
  const std::vector<Case> cases = {
      {"/usr/bin/", true},
      {"/usr/local/bin/", true},
      {"/bin/", true},
      {"/usr/games/", true},
      {"/usr/local/bin", true},
      {"/usr/bin//", true},
      {"/home/u/build/", false},
      {"/opt/ostrel/bin/", false},
      {"/usr/bin/ostrel/", false},
      {"/usr/local/", false, true},
      {"/", false, true},
      {"", false},
      {"/tmp/usr/bin/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    if (c.onlyWhereWritable && !testing_support::runningAsRoot()) continue;
    const transcript::TranscriptFolders folders =
        transcript::transcriptFoldersFor({c.program, data});
    EXPECT_EQ(folders.program, c.installed ? data : c.program);
    EXPECT_EQ(folders.userData, data);
    EXPECT_EQ(transcript::isSystemProgramFolder(c.program), c.installed);
    // The data folder, new on a first close, takes the transcript as its
    // fallback: worth a word only when the program's folder was meant.
    EXPECT_EQ(transcript::wentElsewhere(folders, {data + "x.txt", true}), !c.installed);
    EXPECT_FALSE(transcript::wentElsewhere(folders, {folders.program + "x.txt", false}));
  }
}

// Outside the listed folders the system is asked: a program in a folder the
// user cannot write (root's /opt/ostrel/ for a user) writes to the data
// folder alone, without a notice; one in a folder of the user's, or one
// anyone can write, beside itself.
TEST(TranscriptFolders, ProgramFolderTheUserCannotWriteIsLeftForTheDataFolder) {
  if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root to act as another user";
  const uid_t user = testing_support::unusedUid(0);
  const fs::path base = fs::temp_directory_path() / ("ostrel_folders_" + std::to_string(getpid()));
  const std::string rootOwned = (base / "opt-ostrel").string() + "/";
  const std::string usersOwn = (base / "users-own").string() + "/";
  const std::string anyones = (base / "anyones").string() + "/";
  fs::create_directories(rootOwned);
  fs::create_directories(usersOwn);
  fs::create_directories(anyones);
  fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(rootOwned, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(anyones, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(::chown(usersOwn.c_str(), user, user), 0);
  const std::string data = "/home/u/.local/share/Ostrel_CDMA/";
  // Bit 0: root's folder taken for the program's; bits 1, 2: the user's own
  // or anyone's refused; bit 3: a notice for root's folder.
  const int faults = testing_support::runAs(user, [&] {
    int found = 0;
    const transcript::TranscriptFolders inRoots = transcript::transcriptFoldersFor({rootOwned, data});
    if (inRoots.program != data || inRoots.userData != data) found |= 1;
    if (transcript::transcriptFoldersFor({usersOwn, data}).program != usersOwn) found |= 2;
    if (transcript::transcriptFoldersFor({anyones, data}).program != anyones) found |= 4;
    if (transcript::wentElsewhere(inRoots, {data + "x.txt", true})) found |= 8;
    return found;
  });
  fs::remove_all(base);
  EXPECT_EQ(faults, 0) << "1 root's folder used, 2 own refused, 4 anyone's refused, 8 notice";
}

// The whole path with the real clock and folders; the data folder is a
// temporary one in case the build folder cannot be written.
TEST_F(FolderEnvironment, WritesTheTranscriptNamedAfterNow) {
  const fs::path data = fs::temp_directory_path() / ("ostrel_xdg_" + std::to_string(getpid()));
  set("XDG_DATA_HOME", data.c_str());
  const auto written =
      transcript::writeTranscript("abc\r\n", transcript::usualTranscriptFolders(),
                                  transcript::regionalDateTime(transcript::localNow()));
  EXPECT_EQ(transcript::testing_support::readFile(written.path), "abc\r\n");
  const std::string folder =
      written.fallback ? transcript::userDataFolder() : transcript::programFolder();
  EXPECT_EQ(written.path.rfind(folder, 0), 0u) << written.path;
  EXPECT_TRUE(written.path.ends_with(".txt")) << written.path;
  fs::remove(written.path);
  fs::remove_all(data);
}

// Without folders of its own a close writes where the running program's
// are; a time no other case uses keeps its name free.
TEST_F(FolderEnvironment, CloseWithoutGivenFoldersWritesToTheRunningProgramsOwn) {
  const fs::path data = fs::temp_directory_path() / ("ostrel_close_" + std::to_string(getpid()));
  set("XDG_DATA_HOME", data.c_str());
  const std::tm when = testing_support::at(2031, 7, 4, 3, 2, 1);
  const auto atClose = transcript::writeTranscriptAtClose("abc\r\n", std::nullopt, when);
  const transcript::TranscriptFolders usual = transcript::usualTranscriptFolders();
  // The test's own folder, in the build tree, can be written: the transcript
  // lands there and nobody needs telling.
  EXPECT_FALSE(atClose.written.fallback);
  EXPECT_EQ(atClose.written.path,
            transcript::transcriptFileName(usual.program, transcript::regionalDateTime(when)));
  EXPECT_EQ(transcript::testing_support::readFile(atClose.written.path), "abc\r\n");
  EXPECT_FALSE(atClose.announce);
  fs::remove(atClose.written.path);
  fs::remove_all(data);
}

}  // namespace
