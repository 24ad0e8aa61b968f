#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "transcript/program_folder.h"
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
    if (n > 0 && n < 32768) saved_ = std::wstring(old, n);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"LOCALAPPDATA", saved_ ? saved_->c_str() : nullptr);
  }
  std::optional<std::wstring> saved_;
};

TEST_F(LocalAppData, UserDataFolderIsBelowLocalAppData) {
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\users\\test\\AppData\\Local");
  EXPECT_EQ(transcript::userDataFolder(), "C:\\users\\test\\AppData\\Local\\Ostrel_CDMA\\");
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"D:\\Data\\");
  EXPECT_EQ(transcript::userDataFolder(), "D:\\Data\\Ostrel_CDMA\\");
}

TEST_F(LocalAppData, NoUserDataFolderWithoutLocalAppData) {
  SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
  EXPECT_EQ(transcript::userDataFolder(), "");
}

TEST_F(LocalAppData, UserDataFolderKeepsNonAsciiAsUtf8) {
  SetEnvironmentVariableW(L"LOCALAPPDATA", L"C:\\U\\\u017Dofie");
  EXPECT_EQ(transcript::userDataFolder(),
            "C:\\U\\\xC5\xBD"
            "ofie\\Ostrel_CDMA\\");
}

TEST(ProgramFolder, IsTheExecutablesFolderNotTheWorkingFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  const std::string folder = transcript::programFolder();
  fs::current_path(before);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_TRUE(fs::exists(fs::path(toWide(folder + "transcript_test.exe")))) << folder;
}

}  // namespace
