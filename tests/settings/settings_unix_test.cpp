// The Linux login store through its public functions, with HOME and
// XDG_CONFIG_HOME pointed at a temporary folder.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/environment_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/login_round_trip.h"
#include "tests/support/login_values_in_order.h"
#include "settings_temp_folder.h"
#include "load_outcome.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_files_unix.h"

using namespace std::string_literals;

namespace settings {
namespace {

using testing_support::expectLoginValuesInOrder;
using testing_support::LoadOutcome;
using testing_support::LoginRoundTrip;
using testing_support::outcomeOf;
using testing_support::RoundTripCase;

namespace fs = std::filesystem;
using testing_support::namesIn;
using testing_support::permsOf;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Gives two lower-case digits for each byte, high half first, the form values have in the settings
// file: "h", byte 0x68, becomes "68".
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The bytes are taken as unsigned, since with a signed char a byte such as 0xff would be
  // negative and its shift would index before the digits.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Points HOME and XDG_CONFIG_HOME into a fresh folder before each test, because storeLogin() and
// loadLogin() without a place find their files through them. SetUp makes neither folder, so a test
// starts as a first run does. Tests that need a certain file write it by hand or spoil one that
// storeLogin() wrote.
class LinuxSettings : public EnvironmentFixture {
 protected:
  void SetUp() override {
    set("HOME", home.c_str());
    set("XDG_CONFIG_HOME", config.c_str());
  }

  fs::path folder() const { return config / "Ostrel_CDMA"; }
  fs::path file() const { return folder() / "settings"; }
  fs::path keyFile() const { return folder() / "key"; }
  // The folder as the program makes it: one others could write is refused.
  void makeFolder() const {
    fs::create_directories(folder());
    // create_directories() leaves the mode to the umask, which may let the group write. Setting it
    // here keeps the tests independent of the umask.
    fs::permissions(folder(), fs::perms::owner_all);
  }

  // Replaces the stored "Heslo" line's hex with `heslo` (type:hex).
  void rewriteHeslo(const std::string& heslo) {
    // The replaced part runs from "Heslo=" up to, but not including, the LF, so the line keeps its
    // end and the other lines stay as they were. `heslo` carries its type, as in "binary:00ff",
    // which lets a case change the type as well.
    std::string text = readFile(file());
    const std::size_t at = text.find("Heslo=");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at) - at, "Heslo=" + heslo);
    writeFile(file(), text);
  }

  // Goes through the parser, then encodes the bytes again, so the result is bare hex without
  // "binary:". It is empty when no "Heslo" is stored.
  std::string storedHesloHex() const {
    for (const NamedValue& v : parseSettingsFile(readFile(file())))
      if (v.name == "Heslo") return hex(v.value.data);
    return {};
  }

  // Must stay before `home` and `config`: members are initialised in the order they are declared,
  // and both take their path from it.
  TempFolder temp;
  fs::path home = temp.path() / "home";
  fs::path config = temp.path() / "config";
};

TEST_F(LinuxSettings, FirstRunFindsNothingAndCreatesNothing) {
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(); });
  EXPECT_EQ(loaded.host, std::nullopt);
  EXPECT_EQ(loaded.user, std::nullopt);
  EXPECT_EQ(loaded.password, std::nullopt);
  EXPECT_EQ(loaded.error, "");
  // `config` is the parent of the settings folder, so its absence shows that the load made neither
  // folder, file nor key.
  EXPECT_FALSE(fs::exists(config));
}

using LinuxSettingsRoundTrip = LoginRoundTrip<LinuxSettings>;

TEST_P(LinuxSettingsRoundTrip, LoadGivesBackWhatWasStored) {
  expectLoadGivesBackWhatWasStored([](const Login& login) { storeLogin(login); },
                                   [] { return loadLogin(); });
}

INSTANTIATE_TEST_SUITE_P(
    Logins, LinuxSettingsRoundTrip,
    testing::Values(RoundTripCase{"usual", {"192.168.1.1", "admin", "heslo"}},
                    RoundTripCase{"empty", {"", "", ""}},
                    // Windows-1250: "Žluťoučký kůň", "Příliš"
                    RoundTripCase{
                        "czech_letters",
                        {"router.doma", "\x8elu\x9dou\xe8k\xfd k\xf9\xf2", "P\xf8\xedli\x9a"}},
                    RoundTripCase{"byte_255", {"h", "u", "\xff"}},
                    RoundTripCase{"line_breaks_and_zero", {"h=1\n", "a b", "line\nbreak=\0x"s}}),
    testing_support::roundTripCaseName);

TEST_F(LinuxSettings, StoredFilesHoldNoTraceOfThePassword) {
  const std::string password = "VeryS3cretRouterPass";
  storeLogin({"10.0.0.138", "admin", password});
  // Checked first, so that the loop below is known to cover all the files in the folder.
  ASSERT_EQ(namesIn(folder()), (std::set<std::string>{"key", "settings"}));
  for (const char* name : {"key", "settings"}) {
    const std::string bytes = readFile(folder() / name);
    SCOPED_TRACE(name);
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find(hex(password)), std::string::npos);
    // The start of the password is looked for as well, in case only a later part of it was
    // changed. Values are stored as hex, so a search for clear text alone would prove little.
    EXPECT_EQ(bytes.find(hex("VeryS3c")), std::string::npos);
  }
}

TEST_F(LinuxSettings, FileHoldsTheThreeValuesWithTheirTypesInOrder) {
  storeLogin({"10.0.0.138", "", "pw"});
  // The password is stored protected, never as typed.
  expectLoginValuesInOrder(parseSettingsFile(readFile(file())), "10.0.0.138", "",
                           testing::Ne("pw"));
}

TEST_F(LinuxSettings, FilesAreForTheUserOnly) {
  storeLogin({"h", "u", "p"});
  // The modes are compared exactly, 0700 for the folder and 0600 for the files. A looser check
  // would miss a key that others can read, since a load refuses only what others can write.
  EXPECT_EQ(permsOf(folder()), fs::perms::owner_all);
  EXPECT_EQ(permsOf(file()), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(permsOf(keyFile()), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(LinuxSettings, LegacyPlainPasswordIsLoadedAndStoredProtectedNextTime) {
  makeFolder();
  // Written by hand, since storeLogin() writes the password as binary. The byte 0xff shows that an
  // old password outside ASCII is kept too.
  writeFile(file(), "Host=string:" + hex("10.0.0.1") + "\nJmeno=string:" + hex("root") +
                        "\nHeslo=string:" + hex("plain\xff") + "\n");
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, "10.0.0.1");
  EXPECT_EQ(loaded.user, "root");
  // An ASSERT, because the optional is dereferenced in the store below.
  ASSERT_EQ(loaded.password, "plain\xff");

  storeLogin({*loaded.host, *loaded.user, *loaded.password});
  // Equal positions mean that the first "Heslo=" is followed by "binary:". Both searches would
  // also agree if the line were missing, which the load at the end would catch.
  EXPECT_EQ(readFile(file()).find("Heslo=binary:"), readFile(file()).find("Heslo="));
  EXPECT_EQ(readFile(file()).find(hex("plain")), std::string::npos);
  EXPECT_EQ(loadLogin().password, "plain\xff");
}

struct BadHesloCase {
  const char* what;
  // Gets the hex of the value just sealed and returns the whole new value with its type.
  std::function<std::string(const std::string& goodHex)> heslo;  // "type:hex"
};

void PrintTo(const BadHesloCase& c, std::ostream* os) { *os << c.what; }

class LinuxSettingsBadHeslo : public LinuxSettings,
                              public testing::WithParamInterface<BadHesloCase> {};

TEST_P(LinuxSettingsBadHeslo, IsAnErrorAndKeepsHostAndUser) {
  storeLogin({"10.0.0.1", "admin", "password"});
  // The damage is done to a value sealed under this folder's own key, so the key fits and only the
  // change can make the password fail.
  rewriteHeslo(GetParam().heslo(storedHesloHex()));
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(); });
  EXPECT_NE(loaded.error, "");
  EXPECT_EQ(loaded.host, "10.0.0.1");
  EXPECT_EQ(loaded.user, "admin");
  EXPECT_EQ(loaded.password, std::nullopt);
}

// The cuts keep whole bytes: two digits less is one byte less, and eight digits are the first four
// bytes. The hex stays well formed, so the failure belongs to the password alone and host and user
// still load.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinuxSettingsBadHeslo,
    testing::Values(BadHesloCase{"last_byte_changed",
                                 [](const std::string& h) {
                                   std::string bytes = h;
                                   // Always a different digit and still valid hex: "a7" becomes
                                   // "a0", and "a0" becomes "a1".
                                   bytes.back() = bytes.back() == '0' ? '1' : '0';
                                   return "binary:" + bytes;
                                 }},
                    BadHesloCase{"middle_byte_changed",
                                 [](const std::string& h) {
                                   std::string bytes = h;
                                   char& c = bytes[bytes.size() / 2];
                                   c = c == '0' ? '1' : '0';
                                   return "binary:" + bytes;
                                 }},
                    BadHesloCase{
                        "cut_short",
                        [](const std::string& h) { return "binary:" + h.substr(0, h.size() - 2); }},
                    BadHesloCase{"only_the_start",
                                 [](const std::string& h) { return "binary:" + h.substr(0, 8); }},
                    BadHesloCase{"empty", [](const std::string&) { return "binary:"s; }}),
    [](const testing::TestParamInfo<BadHesloCase>& test) { return std::string(test.param.what); });

TEST_F(LinuxSettings, ValueOfTheWrongTypeIsAnError) {
  makeFolder();
  // The values are "h", "u" and "p". "Heslo" as a string would load by itself as an old plain
  // password, so its absence below shows that reading stops at the bad "Jmeno".
  writeFile(file(), "Host=string:68\nJmeno=binary:75\nHeslo=string:70\n");
  LoadOutcome loaded = outcomeOf([&] { return loadLogin(); });
  EXPECT_NE(loaded.error.find("\"Jmeno\""), std::string::npos) << loaded.error;
  EXPECT_EQ(loaded.host, "h");
  EXPECT_EQ(loaded.user, std::nullopt);
  EXPECT_EQ(loaded.password, std::nullopt);

  // Now the first value is bad, so the good "Jmeno" after it must not be taken either.
  writeFile(file(), "Host=binary:68\nJmeno=string:75\n");
  loaded = outcomeOf([&] { return loadLogin(); });
  EXPECT_NE(loaded.error.find("\"Host\""), std::string::npos) << loaded.error;
  EXPECT_EQ(loaded.host, std::nullopt);
  EXPECT_EQ(loaded.user, std::nullopt);
}

TEST_F(LinuxSettings, DamagedFileIsAnErrorWithNothingLoaded) {
  storeLogin({"h", "u", "p"});
  const std::string text = readFile(file());
  // The three lines are otherwise complete, yet not even the host may be loaded: the file is taken
  // whole or not at all.
  writeFile(file(), text.substr(0, text.size() - 1));  // last LF lost
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(); });
  EXPECT_NE(loaded.error, "");
  EXPECT_EQ(loaded.host, std::nullopt);
}

TEST_F(LinuxSettings, MissingOrReplacedKeyIsAnErrorAndKeepsHostAndUser) {
  storeLogin({"h", "u", "p"});
  // Read before the loop, since round 0 removes the key and round 1 puts its bytes back in reverse
  // order, a key of the right length that does not fit.
  const std::string key = readFile(keyFile());
  for (int round = 0; round < 2; ++round) {
    if (round == 0)
      fs::remove(keyFile());
    else
      writeFile(keyFile(), std::string(key.rbegin(), key.rend()));
    SCOPED_TRACE(round);
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(); });
    EXPECT_NE(loaded.error, "");
    EXPECT_EQ(loaded.host, "h");
    EXPECT_EQ(loaded.user, "u");
    EXPECT_EQ(loaded.password, std::nullopt);
  }
}

TEST_F(LinuxSettings, StoreFailsWhenTheFolderCannotBeMade) {
  // A regular file where a folder must be stops root as well.
  writeFile(temp.path() / "plain-file", "x");
  // Tries the file itself as the configuration folder, then a folder below it.
  for (const fs::path& where : {temp.path() / "plain-file", temp.path() / "plain-file" / "sub"}) {
    set("XDG_CONFIG_HOME", where.c_str());
    SCOPED_TRACE(where);
    EXPECT_THROW(storeLogin({"h", "u", "p"}), SettingsError);
  }
  set("XDG_CONFIG_HOME", config.c_str());
  // The stores above pointed elsewhere, so `config` does not exist yet, and writeFile() makes no
  // parent folders.
  fs::create_directories(config);
  writeFile(folder(), "x");  // Ostrel_CDMA itself is a file
  EXPECT_THROW(storeLogin({"h", "u", "p"}), SettingsError);
}

TEST_F(LinuxSettings, FailedStoreLeavesTheOldFileWholeAndNoTemporaryFile) {
  storeLogin({"old.host", "old", "old password"});
  const std::string before = readFile(file());

  bool threw = false;
  {
    // Lives only in this block, so the checks below read the files after the limit object is gone.
    // `threw` is declared outside to outlast it.
    const FileSizeLimit tiny(16);
    try {
      storeLogin({"new.host", "new", "new password"});
    } catch (const SettingsError&) {
      threw = true;
    }
  }

  EXPECT_TRUE(threw);
  EXPECT_EQ(readFile(file()), before);
  EXPECT_EQ(namesIn(folder()), (std::set<std::string>{"key", "settings"}));
  // A load throws when the password does not open, so this also shows that the old key still fits
  // the old file.
  EXPECT_EQ(loadLogin().host, "old.host");
}

// A relative HOME is ignored as a relative XDG_CONFIG_HOME is: the store
// never lands under the working folder.
TEST_F(LinuxSettings, RelativeHomeAndXdgConfigHomeAreIgnored) {
  set("HOME", "relative/home");
  set("XDG_CONFIG_HOME", "relative/config");
  const fs::path where = detail::settingsFolder();
  EXPECT_TRUE(where.is_absolute()) << where;
  EXPECT_EQ(where.string().find("relative"), std::string::npos) << where;
}

TEST_F(LinuxSettings, WithoutXdgConfigHomeUsesDotConfigInHome) {
  // Unset, empty and relative values all count as no configuration folder. The cast gives the
  // braced list one element type, which nullptr beside string literals would not.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    set("XDG_CONFIG_HOME", value);
    storeLogin({"h", "u", "p"});
    EXPECT_TRUE(fs::is_regular_file(home / ".config" / "Ostrel_CDMA" / "settings"));
    EXPECT_EQ(loadLogin().host, "h");
    // Makes the next round create the folders anew instead of finding this round's file.
    fs::remove_all(home);
  }
  EXPECT_FALSE(fs::exists(config));
}

}  // namespace
}  // namespace settings
