/*
 * Checks which folders transcripts go to on Windows: where the user's data folder lies, which
 * program folders do not count as the program's own, and when writing elsewhere deserves a notice.
 * The fixtures change environment variables of the test process itself and restore them in
 * TearDown, so that one test's values do not reach the next. The tests without a fixture work on
 * real folders, one made unwritable through its access list and one holding the running
 * executable.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "transcript/program_folder.h"
#include "transcript/transcript_folders.h"
#include "platform/text_win.h"

namespace {

namespace fs = std::filesystem;
using platform::toWide;

// Sets LOCALAPPDATA for one test and puts the old value back.
class LocalAppData : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t old[32768];
    DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", old, 32768);
    // On success n is the length without the closing null; a value too long for the buffer gives
    // the size needed instead. Zero means unset or empty, and both are restored as unset.
    if (n > 0 && n < 32768) saved_ = std::wstring(old, n);
  }
  void TearDown() override {
    // A null value deletes the variable.
    SetEnvironmentVariableW(L"LOCALAPPDATA", saved_ ? saved_->c_str() : nullptr);
  }
  std::optional<std::wstring> saved_;
};

TEST_F(LocalAppData, UserDataFolderIsBelowLocalAppData) {
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\users\\test\\AppData\\Local");
  EXPECT_EQ(transcript::userDataFolder(), "C:\\users\\test\\AppData\\Local\\Ostrel_CDMA\\");
  // This value already ends in a backslash, which must not be doubled in the result.
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"D:\\Data\\");
  EXPECT_EQ(transcript::userDataFolder(), "D:\\Data\\Ostrel_CDMA\\");
}

TEST_F(LocalAppData, NoUserDataFolderWithoutLocalAppData) {
  SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
  EXPECT_EQ(transcript::userDataFolder(), "");
}

// U+017D becomes the two bytes C5 BD in UTF-8.
TEST_F(LocalAppData, UserDataFolderKeepsNonAsciiAsUtf8) {
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\U\\\u017Dofie");
  EXPECT_EQ(transcript::userDataFolder(),
            "C:\\U\\\xC5\xBD"
            "ofie\\Ostrel_CDMA\\");
}

// Sets the environment variables for one test and puts the old values back.
class SharedFolders : public ::testing::Test {
 protected:
  // Saves the old value before replacing it. Only the name's pointer is kept, so it must stay
  // valid until TearDown, as a string literal does.
  void set(const wchar_t* name, const wchar_t* value) {
    wchar_t old[32768];
    const DWORD n = GetEnvironmentVariableW(name, old, 32768);
    saved_.push_back(
        {name, n > 0 && n < 32768 ? std::optional(std::wstring(old, n)) : std::nullopt});
    SetEnvironmentVariableW(name, value);
  }
  void TearDown() override {
    // Goes backwards so that a name set twice in one test ends with its original value, which was
    // saved first and is therefore put back last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      SetEnvironmentVariableW(it->first, it->second ? it->second->c_str() : nullptr);
    }
  }
  std::vector<std::pair<const wchar_t*, std::optional<std::wstring>>> saved_;
};

// Installed below Program Files (where a user cannot write) the program
// writes its transcripts to the user's data folder alone, and says nothing.
TEST_F(SharedFolders, ProgramFilesAndTheSystemFolderAreNotTheProgramsOwn) {
  set(L"ProgramFiles", L"C:\\Program Files");
  set(L"ProgramFiles(x86)", L"C:\\Program Files (x86)\\");
  set(L"ProgramW6432", L"C:/Program Files");
  set(L"SystemRoot", L"C:\\windows");
  const std::string data = "C:\\users\\u\\AppData\\Local\\Ostrel_CDMA\\";
  struct Case {
    std::string program;
    bool shared;
  };
  // The match ignores case and the direction of slashes but works on whole folder names:
  // "C:\Program Files2" begins with the same letters and still does not count.
  const std::vector<Case> cases = {
      {"C:\\Program Files\\Ostrel CDMA\\", true},
      {"c:\\program files\\ostrel cdma\\", true},
      {"C:/Program Files/Ostrel CDMA/", true},
      {"C:\\Program Files (x86)\\Ostrel CDMA\\", true},
      {"C:\\Program Files\\", true},
      {"C:\\Windows\\System32\\", true},
      {"C:\\Program Files2\\Ostrel CDMA\\", false},
      {"C:\\Programs\\Ostrel CDMA\\", false},
      {"D:\\Program Files\\Ostrel CDMA\\", false},
      {"C:\\users\\u\\Downloads\\Ostrel_CDMA\\", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(transcript::isSystemProgramFolder(c.program), c.shared);
    const transcript::TranscriptFolders folders =
        transcript::transcriptFoldersFor({c.program, data});
    EXPECT_EQ(folders.program, c.shared ? data : c.program);
    // The fallback flag is true in every case, so the answer turns on the folders alone: once the
    // data folder has become the program's folder, a file there is where it was meant to be.
    EXPECT_EQ(transcript::wentElsewhere(folders, {data + "x.txt", true}), !c.shared);
  }
}

TEST_F(SharedFolders, NoSharedFolderWithoutTheVariables) {
  for (const wchar_t* name :
       {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"SystemRoot"}) {
    set(name, nullptr);
  }
  EXPECT_FALSE(transcript::isSystemProgramFolder("C:\\Program Files\\Ostrel CDMA\\"));
  // An unset variable must not act as an empty prefix, which would match every path.
  EXPECT_FALSE(transcript::isSystemProgramFolder("C:\\"));
}

// A folder the user's rights do not let them add to is not theirs to write
// either; one they may write stays the program's own.
TEST(UnwritableFolder, IsNotTheProgramsOwn) {
  const fs::path folder =
      fs::temp_directory_path() / ("ostrel_unwritable_" + std::to_string(GetCurrentProcessId()));
  // Clears what an interrupted run with the same process id may have left, since create_directory
  // returns false for a folder that exists.
  fs::remove_all(folder);
  ASSERT_TRUE(fs::create_directory(folder));
  const std::string utf8 = platform::toUtf8(folder.wstring()) + "\\";
  // Asked before the access list changes, so that the opposite answer below can only come from
  // that change.
  EXPECT_FALSE(transcript::isSystemProgramFolder(utf8));
  // Everyone may read and list it, nobody may add to it.
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  // An ACL must start on a DWORD boundary, which a plain byte array does not promise.
  alignas(DWORD) BYTE aclBuffer[256];
  auto* acl = reinterpret_cast<PACL>(aclBuffer);
  ASSERT_TRUE(InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION));
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  ASSERT_TRUE(
      AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  // What no entry allows is refused. As the only entry grants reading and executing, adding a file
  // is denied to the owner as well.
  ASSERT_TRUE(
      AddAccessAllowedAce(acl, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, everyone));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
  // The result is kept and asserted after FreeSid, because a failing ASSERT returns from the test
  // at once and would leak the SID.
  const bool set = SetFileSecurityW(folder.c_str(), DACL_SECURITY_INFORMATION, &descriptor);
  FreeSid(everyone);
  ASSERT_TRUE(set) << GetLastError();
  EXPECT_TRUE(transcript::isSystemProgramFolder(utf8));
  const transcript::TranscriptFolders folders =
      transcript::transcriptFoldersFor({utf8, "D:\\data\\"});
  EXPECT_EQ(folders.program, "D:\\data\\");
  fs::remove_all(folder);
}

TEST(ProgramFolder, IsTheExecutablesFolderNotTheWorkingFolder) {
  const fs::path before = fs::current_path();
  // Moves the working folder away so that the two folders differ. It is put back before the first
  // ASSERT, which could leave the test early.
  fs::current_path(fs::temp_directory_path());
  const std::string folder = transcript::programFolder();
  fs::current_path(before);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  // The test program must be built under this name for the check to hold.
  EXPECT_TRUE(fs::exists(fs::path(toWide(folder + "transcript_test.exe")))) << folder;
}

}  // namespace
