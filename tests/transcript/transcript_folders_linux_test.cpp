#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "transcript/program_folder.h"
#include "transcript/regional_time.h"
#include "transcript/transcript_folders.h"
#include "transcript/transcript_writer.h"
#include "read_file.h"
#include "tests/support/environment_fixture.h"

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
      {"/usr/local/", false},
      {"/", false},
      {"", false},
      {"/tmp/usr/bin/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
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

}  // namespace
