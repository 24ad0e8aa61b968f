// The registry login store against the real Win32 registry, in a test key
// of its own under HKEY_CURRENT_USER.
#include "load_outcome.h"
#include "settings/settings_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "settings/password_protection.h"
#include "tests/support/login_round_trip.h"

using namespace std::string_literals;

namespace settings::detail {
namespace {

using testing_support::LoadOutcome;
using testing_support::LoginRoundTrip;
using testing_support::outcomeOf;
using testing_support::RoundTripCase;

// Each test gets its own key one level below this shared parent, so deleting one test's tree
// leaves the others alone.
constexpr const char* kTestsParent = "Software\\Ostrel_CDMA_tests";

// The constructor only composes the path, so a test begins with no key until a helper or a store
// creates one. That is what lets a test observe the first run state.
class RegistrySettings : public testing::Test {
 protected:
  RegistrySettings() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps simultaneous runs of the test program apart, and the suite and test
    // names keep tests within one run apart.
    std::string name =
        std::to_string(GetCurrentProcessId()) + "_" + info->test_suite_name() + "_" + info->name();
    // A backslash would split the name into nested keys. Parameterized names contain '/', so
    // "Logins/RegistryRoundTrip" becomes "Logins_RegistryRoundTrip" here.
    for (char& c : name)
      if (c == '/' || c == '\\') c = '_';
    subkey = std::string(kTestsParent) + "\\" + name;
  }

  ~RegistrySettings() override {
    // Results are ignored because the key may never have been created, as in the first run test.
    RegDeleteTreeA(HKEY_CURRENT_USER, subkey.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kTestsParent);  // only when no other test uses it
  }

  // Opens the test key for writing values directly, as another program would.
  HKEY openKey() const {
    HKEY key = nullptr;
    // This creates the key when it is missing, so setRaw() and getRaw() also bring it into being.
    // The caller owns the returned handle and must close it.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }

  // Passes exactly the given bytes and their count. The string's own terminator is not counted, so
  // a caller that wants a stored zero appends '\0' itself.
  void setRaw(const char* name, DWORD type, const std::string& bytes) const {
    HKEY key = openKey();
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                             static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  struct Raw {
    DWORD type = REG_NONE;
    std::string bytes;
  };

  Raw getRaw(const char* name) const {
    Raw raw;
    HKEY key = openKey();
    DWORD size = 0;
    // The first query has no buffer and only reports the type and size. A missing value fails the
    // expectation here.
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &raw.type, nullptr, &size), ERROR_SUCCESS);
    raw.bytes.resize(size);
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &raw.type,
                               reinterpret_cast<BYTE*>(raw.bytes.data()), &size),
              ERROR_SUCCESS);
    // Trims the buffer to the count the second query reported, in case it is lower than the first.
    raw.bytes.resize(size);
    RegCloseKey(key);
    return raw;
  }

  // Opens without creating, unlike openKey(), so asking the question does not change the answer.
  bool keyExists() const {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }

  std::string subkey;
};

TEST_F(RegistrySettings, MissingKeyIsAFirstRunAndLoadingDoesNotCreateIt) {
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, std::nullopt);
  EXPECT_EQ(loaded.user, std::nullopt);
  EXPECT_EQ(loaded.password, std::nullopt);
  EXPECT_FALSE(keyExists());
}

TEST_F(RegistrySettings, MissingValuesAreNotStored) {
  // setRaw() creates the key, so this covers a key that exists but lacks two of its values, as
  // opposed to a missing key.
  setRaw("Jmeno", REG_SZ, "admin"s + '\0');
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, std::nullopt);
  EXPECT_EQ(loaded.user, "admin");
  EXPECT_EQ(loaded.password, std::nullopt);
}

using RegistryRoundTrip = LoginRoundTrip<RegistrySettings>;

TEST_P(RegistryRoundTrip, LoadGivesBackWhatWasStored) {
  expectLoadGivesBackWhatWasStored([&](const Login& login) { storeLoginTo(subkey, login); },
                                   [&] { return loadLoginFrom(subkey); });
}

INSTANTIATE_TEST_SUITE_P(Logins, RegistryRoundTrip,
                         testing::Values(RoundTripCase{"usual", {"192.168.1.1", "admin", "heslo"}},
                                         RoundTripCase{"empty", {"", "", ""}},
                                         RoundTripCase{"ascii_punctuation",
                                                       {"router.doma:23", "a b=c", "p@ss w\"rd"}},
                                         RoundTripCase{"byte_255", {"h", "u", "\xff"}},
                                         RoundTripCase{"zero_in_password", {"h", "u", "a\0b"s}}),
                         testing_support::roundTripCaseName);

// Letters of the system code page survive as the same bytes; which letters
// exist depends on the code page, so the test takes two from it.
TEST_F(RegistrySettings, CodePageLettersRoundTrip) {
  std::string letters;
  const wchar_t wide[] = L"\u00e9\u00e1";  // é á: in Windows-1250 and -1252
  char narrow[8] = {};
  BOOL lost = FALSE;
  // The explicit length 2 leaves out the terminator, so n counts only the letters' bytes. A result
  // of 0 means the conversion failed, and lost is set when a default character was substituted.
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, 2, narrow, sizeof narrow, nullptr, &lost);
  if (n <= 0 || lost) GTEST_SKIP() << "the system code page has no such letters";
  letters.assign(narrow, static_cast<std::size_t>(n));
  storeLoginTo(subkey, {"r" + letters, "u" + letters, "p" + letters});
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, "r" + letters);
  EXPECT_EQ(loaded.user, "u" + letters);
  EXPECT_EQ(loaded.password, "p" + letters);
}

TEST_F(RegistrySettings, ValuesHaveTheirTypesAndStringsTheirZero) {
  const std::string password = "VeryS3cretRouterPass";
  storeLoginTo(subkey, {"10.0.0.138", "", password});

  const Raw host = getRaw("Host");
  EXPECT_EQ(host.type, static_cast<DWORD>(REG_SZ));
  // Ten characters and the zero make 11 stored bytes.
  EXPECT_EQ(host.bytes, "10.0.0.138"s + '\0');
  const Raw user = getRaw("Jmeno");
  EXPECT_EQ(user.type, static_cast<DWORD>(REG_SZ));
  // An empty user is still written, as one zero byte, so it loads as an empty string and not as a
  // value that was never stored.
  EXPECT_EQ(user.bytes, "\0"s);
  const Raw heslo = getRaw("Heslo");
  EXPECT_EQ(heslo.type, static_cast<DWORD>(REG_BINARY));
  // The stored form must be longer than the 20 password characters. The searches below look for
  // the whole password and for its beginning, so a partly readable copy fails as well.
  EXPECT_GT(heslo.bytes.size(), password.size());
  EXPECT_EQ(heslo.bytes.find(password), std::string::npos);
  EXPECT_EQ(heslo.bytes.find("VeryS3c"), std::string::npos);
}

TEST_F(RegistrySettings, LegacyPlainPasswordIsLoadedAndStoredProtectedNextTime) {
  setRaw("Host", REG_SZ, "10.0.0.1"s + '\0');
  setRaw("Jmeno", REG_SZ, "root"s + '\0');
  setRaw("Heslo", REG_SZ, "plain\xff"s + '\0');
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, "10.0.0.1");
  EXPECT_EQ(loaded.user, "root");
  // An assertion and not an expectation, because the password is dereferenced below and an empty
  // optional must stop the test first.
  ASSERT_EQ(loaded.password, "plain\xff");

  // Storing the loaded login again must change the type of "Heslo" from REG_SZ to REG_BINARY, not
  // just its bytes.
  storeLoginTo(subkey, {*loaded.host, *loaded.user, *loaded.password});
  const Raw heslo = getRaw("Heslo");
  EXPECT_EQ(heslo.type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(heslo.bytes.find("plain"), std::string::npos);
  EXPECT_EQ(loadLoginFrom(subkey).password, "plain\xff");
}

TEST_F(RegistrySettings, StringWithoutItsZeroIsTakenWhole) {
  // Eight bytes and no zero: a loader that dropped the last byte unconditionally would return
  // "10.0.0." instead.
  setRaw("Host", REG_SZ, "10.0.0.1");
  EXPECT_EQ(loadLoginFrom(subkey).host, "10.0.0.1");
}

struct WrongTypeCase {
  const char* what;
  const char* name;
  DWORD type;
  // Loading goes host, user, password and stops at the first bad value. A bad host therefore
  // leaves both empty although a good user is stored, while a bad password leaves "h" and "u".
  std::optional<std::string> host, user;  // what must still be loaded
};

void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.what; }

class RegistryWrongType : public RegistrySettings,
                          public testing::WithParamInterface<WrongTypeCase> {};

TEST_P(RegistryWrongType, IsAnErrorAndKeepsTheValuesBeforeIt) {
  const WrongTypeCase& c = GetParam();
  storeLoginTo(subkey, {"h", "u", "p"});
  // Overwrites a good value together with its type. Four bytes are the right size for a REG_DWORD,
  // so in the number cases only the type is wrong.
  setRaw(c.name, c.type, "\x01\x00\x00\x00"s);
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_NE(loaded.error, "");
  EXPECT_EQ(loaded.host, c.host);
  EXPECT_EQ(loaded.user, c.user);
  EXPECT_EQ(loaded.password, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryWrongType,
    testing::Values(WrongTypeCase{"binary_host", "Host", REG_BINARY, {}, {}},
                    WrongTypeCase{"number_host", "Host", REG_DWORD, {}, {}},
                    WrongTypeCase{"binary_user", "Jmeno", REG_BINARY, "h", {}},
                    WrongTypeCase{"number_password", "Heslo", REG_DWORD, "h", "u"},
                    WrongTypeCase{"list_password", "Heslo", REG_MULTI_SZ, "h", "u"}),
    [](const testing::TestParamInfo<WrongTypeCase>& test) { return std::string(test.param.what); });

// Other tools write strings as REG_EXPAND_SZ: text like any other, its
// "%...%" kept as written (the router gets what is stored, not this PC's
// variables).
TEST_F(RegistrySettings, ExpandableStringsAreTextAsWritten) {
  ASSERT_TRUE(SetEnvironmentVariableA("OSTREL_TEST_ROUTER", "10.9.8.7"));
  setRaw("Host", REG_EXPAND_SZ, "%OSTREL_TEST_ROUTER%"s + '\0');
  setRaw("Jmeno", REG_EXPAND_SZ, "admin"s + '\0');
  storeLoginTo(subkey, {"", "", "heslo"}, {true, true, false});
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, "%OSTREL_TEST_ROUTER%");
  EXPECT_EQ(loaded.user, "admin");
  EXPECT_EQ(loaded.password, "heslo");
  SetEnvironmentVariableA("OSTREL_TEST_ROUTER", nullptr);
}

TEST_F(RegistrySettings, ExpandableStringWithoutItsZeroIsTakenWhole) {
  setRaw("Jmeno", REG_EXPAND_SZ, "root");
  EXPECT_EQ(loadLoginFrom(subkey).user, "root");
}

// As a tool clears it: the value there with no bytes. Not damage, so no
// report at every start: an empty password.
TEST_F(RegistrySettings, EmptyBinaryPasswordIsAnEmptyPassword) {
  storeLoginTo(subkey, {"h", "u", "password"});
  setRaw("Heslo", REG_BINARY, "");
  const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, "h");
  EXPECT_EQ(loaded.user, "u");
  EXPECT_EQ(loaded.password, "");
  EXPECT_EQ(loaded.unread, (ValueMarks{false, false, false}));
}

TEST_F(RegistrySettings, DamagedPasswordIsAnErrorAndKeepsHostAndUser) {
  storeLoginTo(subkey, {"h", "u", "password"});
  const std::string good = getRaw("Heslo").bytes;
  // A byte of the sealed password (or of its signature) near the end.
  ASSERT_GT(good.size(), 25u);
  std::string middle = good;
  middle[good.size() - 25] = static_cast<char>(middle[good.size() - 25] ^ 0x01);
  std::string last = good;
  last.back() = static_cast<char>(last.back() ^ 0x01);
  for (const std::string& bad :
       {middle, last, good.substr(0, good.size() - 1), good.substr(0, 16), good.substr(0, 1)}) {
    setRaw("Heslo", REG_BINARY, bad);
    SCOPED_TRACE(bad.size());
    const LoadOutcome loaded = outcomeOf([&] { return loadLoginFrom(subkey); });
    EXPECT_NE(loaded.error, "");
    EXPECT_EQ(loaded.host, "h");
    EXPECT_EQ(loaded.user, "u");
    EXPECT_EQ(loaded.password, std::nullopt);
  }
}

// A password this run could not open stays as it is unless a new one is
// typed; the values of other names (a newer version's) stay in any case.
TEST_F(RegistrySettings, UnreadablePasswordStaysUnlessTypedOverAndOtherValuesStay) {
  storeLoginTo(subkey, {"h", "u", "password"});
  std::string spoiled = getRaw("Heslo").bytes;
  spoiled.back() = static_cast<char>(spoiled.back() ^ 0x01);
  setRaw("Heslo", REG_BINARY, spoiled);
  setRaw("Port", REG_SZ, "COM3"s + '\0');
  const LoadOutcome atStart = outcomeOf([&] { return loadLoginFrom(subkey); });
  EXPECT_NE(atStart.error, "");
  // The third mark belongs to the password; host and user were read, so theirs stay false.
  EXPECT_EQ(atStart.unread, (ValueMarks{false, false, true}));

  // With the password marked unread and left empty, the store keeps the old bytes exactly, yet
  // still rewrites the host.
  storeLoginTo(subkey, {"typed", "u", ""}, atStart.unread);
  EXPECT_EQ(getRaw("Heslo").bytes, spoiled);
  EXPECT_EQ(getRaw("Host").bytes, "typed"s + '\0');
  EXPECT_EQ(getRaw("Port").bytes, "COM3"s + '\0');

  // Without marks, the typed password replaces the unreadable one and can be loaded again.
  storeLoginTo(subkey, {"typed", "u", "nove"});
  EXPECT_EQ(outcomeOf([&] { return loadLoginFrom(subkey); }).password, "nove");
  EXPECT_EQ(getRaw("Port").bytes, "COM3"s + '\0');
}

TEST_F(RegistrySettings, KeyThatCannotBeCreatedIsAnError) {
  // A key name part is at most 255 characters.
  subkey += "\\" + std::string(300, 'x');
  // The failure has to reach the caller as an exception, so that a login that was not saved does
  // not pass for a saved one.
  EXPECT_THROW(storeLoginTo(subkey, {"h", "u", "p"}), SettingsError);
}

}  // namespace
}  // namespace settings::detail
