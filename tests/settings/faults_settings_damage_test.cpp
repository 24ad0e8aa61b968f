// A damaged Linux settings file: whatever happened to it, loading gives
// back the whole stored login or says that it cannot, never a part of it
// as if nothing were wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "settings_temp_folder.h"
#include "load_outcome.h"
#include "settings/settings.h"
#include "settings/settings_unix.h"

using namespace std::string_literals;

namespace settings::detail {
namespace {

using testing_support::LoadOutcome;
using testing_support::outcomeOf;

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

const Login kStored{"192.168.1.1", "admin", "tajn\xe9 heslo"};

class DamagedSettings : public testing::Test {
 protected:
  void SetUp() override {
    storeLogin(kStored, place);
    good = readFile(place.file);
  }

  // Loads `bytes` as the settings file: an error, or exactly what was stored.
  void expectWholeOrError(const std::string& bytes, const std::string& what) {
    writeFile(place.file, bytes);
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
    if (!loaded.error.empty()) return;
    EXPECT_EQ(loaded.host, kStored.host) << what;
    EXPECT_EQ(loaded.user, kStored.user) << what;
    EXPECT_EQ(loaded.password, kStored.password) << what;
  }

  TempFolder temp;
  SettingsPlace place{temp.path() / "Ostrel_CDMA" / "settings",
                      {temp.path() / "Ostrel_CDMA" / "key", {}}};
  std::string good;
};

TEST_F(DamagedSettings, CutAtAnyByteIsAnError) {
  for (std::size_t length = 0; length < good.size(); ++length) {
    writeFile(place.file, good.substr(0, length));
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
    EXPECT_NE(loaded.error.find(place.file.string()), std::string::npos)
        << "cut to " << length << " of " << good.size() << " bytes: " << loaded.error;
  }
}

// Bytes that have no place in the file, put in the place of each byte in
// turn: a NUL (a crash on some file systems), a letter beyond hex, a line
// break, a 255 and an "=". Inside the comment they change nothing.
TEST_F(DamagedSettings, AnyByteReplacedByAStrayOneIsAnErrorOrHarmless) {
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (const char stray : {'\0', 'Z', '\n', '\xff', '='}) {
      if (good[at] == stray) continue;
      std::string bytes = good;
      bytes[at] = stray;
      expectWholeOrError(bytes, "byte " + std::to_string(at) +
                                    " := " + std::to_string(static_cast<unsigned char>(stray)));
    }
  }
}

TEST_F(DamagedSettings, GarbledFilesAreErrors) {
  std::mt19937 random(20091221);
  std::string noise(good.size(), '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xff);
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? "\r\n"s : std::string(1, c);
  std::string zeroed = good;
  std::fill(zeroed.begin() + static_cast<long>(good.size() / 3), zeroed.end(), '\0');
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"random bytes", noise},
      {"line ends turned into CR LF", crlf},
      {"the last two thirds zeroed", zeroed},
      {"written twice", good + good},
  };
  for (const auto& [what, bytes] : cases) {
    writeFile(place.file, bytes);
    const std::string error = outcomeOf([&] { return loadLogin(place); }).error;
    EXPECT_NE(error.find(place.file.string()), std::string::npos) << what << ": " << error;
  }
}

TEST_F(DamagedSettings, FileThatCannotBeReadIsAnErrorAndStoringThenSaysSoToo) {
  // A folder where the file should be stops root as well.
  fs::remove(place.file);
  fs::create_directory(place.file);
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
  EXPECT_NE(loaded.error.find(place.file.string()), std::string::npos) << loaded.error;
  EXPECT_EQ(loaded.host, std::nullopt);
  EXPECT_THROW(storeLogin(kStored, place), SettingsError);
  EXPECT_TRUE(fs::is_directory(place.file));
}

TEST_F(DamagedSettings, FileWithoutReadPermissionIsAnError) {
  ::chmod(place.file.c_str(), 0);
  if (::geteuid() != 0) {
    EXPECT_NE(outcomeOf([&] { return loadLogin(place); }).error, "");
    return;
  }
  // Root reads anything: the check runs in a child that is another user.
  ASSERT_EQ(::chown(temp.path().c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(place.file.parent_path().c_str(), 65534, 65534), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(3);
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
    _exit(!loaded.error.empty() && !loaded.host ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "3: could not become another user; 1: loaded without an error";
}

}  // namespace
}  // namespace settings::detail
