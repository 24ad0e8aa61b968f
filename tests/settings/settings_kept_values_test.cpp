// What a store must not lose: a stored password this run could not open
// (sealed on another machine, under a key that is away, by a newer
// version) unless a new one was typed, and every line this version does
// not know.
#include <gtest/gtest.h>

#include <functional>

#include "load_outcome.h"
#include "settings/settings.h"
#include "settings/settings_unix.h"
#include "settings_temp_folder.h"

namespace settings::detail {
namespace {

namespace fs = std::filesystem;
using testing_support::LoadOutcome;
using testing_support::outcomeOf;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// A value of a newer version ("COM3").
const std::string kUnknownLine = "Port=string:434f4d33\n";
const std::string kComment = "# a note of the user's\n";

std::string lineOf(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("\n" + name + "=");
  if (at == std::string::npos) return {};
  return text.substr(at + 1, text.find('\n', at + 1) - at);
}

class KeptValues : public testing::Test {
 public:
  void SetUp() override {
    writeFile(machineId(), "machine-one\n");
    storeLogin({"router.lan", "admin", "heslo"}, place);
    // A newer version's value and a note, after the header.
    std::string text = readFile(place.file);
    text.insert(text.find('\n') + 1, kComment + kUnknownLine);
    writeFile(place.file, text);
  }

  fs::path machineId() const { return temp.path() / "machine-id"; }
  fs::path keyAway() const { return temp.path() / "key.away"; }

  TempFolder temp;
  SettingsPlace place{temp.path() / "Ostrel_CDMA" / "settings",
                      {temp.path() / "Ostrel_CDMA" / "key", {temp.path() / "machine-id"}}};
};

struct UnreadableCase {
  const char* what;
  std::function<void(KeptValues&)> spoil;    // the password can no longer be opened
  std::function<void(KeptValues&)> restore;  // back on the machine that sealed it
  std::optional<std::string> passwordAfter;  // nullopt: it still does not open
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.what; }

class UnreadablePassword : public KeptValues, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePassword, StaysAsStoredWhenNotTypedOverAndUnknownLinesStay) {
  const UnreadableCase& c = GetParam();
  c.spoil(*this);
  const std::string before = readFile(place.file);
  const LoadOutcome atStart = outcomeOf([&] { return loadLogin(place); });
  EXPECT_NE(atStart.error, "");
  EXPECT_EQ(atStart.host, "router.lan");
  EXPECT_EQ(atStart.unread, (ValueMarks{false, false, true}));

  // The window's close: a new host typed, the password field left empty.
  storeLogin({"typed.lan", "admin", ""}, place, atStart.unread);
  const std::string after = readFile(place.file);
  EXPECT_EQ(lineOf(after, "Heslo"), lineOf(before, "Heslo"));
  EXPECT_EQ(lineOf(after, "Host"), "Host=string:74797065642e6c616e\n");  // typed.lan
  EXPECT_NE(after.find(kComment + kUnknownLine), std::string::npos) << after;

  c.restore(*this);
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
  EXPECT_EQ(loaded.host, "typed.lan");
  EXPECT_EQ(loaded.user, "admin");
  EXPECT_EQ(loaded.password, c.passwordAfter) << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePassword,
    testing::Values(
        UnreadableCase{"another_machine",
                       [](KeptValues& f) { writeFile(f.machineId(), "machine-two\n"); },
                       [](KeptValues& f) { writeFile(f.machineId(), "machine-one\n"); }, "heslo"},
        // No new key in its place: the password sealed under it stays for it.
        UnreadableCase{"key_away",
                       [](KeptValues& f) { fs::rename(f.place.protection.keyFile, f.keyAway()); },
                       [](KeptValues& f) {
                         EXPECT_FALSE(fs::exists(f.place.protection.keyFile));
                         fs::rename(f.keyAway(), f.place.protection.keyFile);
                       },
                       "heslo"},
        UnreadableCase{"newer_format",
                       [](KeptValues& f) {
                         std::string text = readFile(f.place.file);
                         text.replace(text.find("Heslo=binary:01"), 15, "Heslo=binary:02");
                         writeFile(f.place.file, text);
                       },
                       [](KeptValues&) {}, std::nullopt}),
    [](const testing::TestParamInfo<UnreadableCase>& test) {
      return std::string(test.param.what);
    });

TEST_F(KeptValues, ATypedPasswordReplacesOneThatCouldNotBeOpened) {
  fs::rename(place.protection.keyFile, keyAway());
  ASSERT_NE(outcomeOf([&] { return loadLogin(place); }).error, "");
  // Typed over: nothing is kept, the new password is sealed under a new key.
  storeLogin({"router.lan", "admin", "nové"}, place);
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
  EXPECT_EQ(loaded.password, "nové") << loaded.error;
  EXPECT_NE(readFile(place.file).find(kUnknownLine), std::string::npos);
}

// Every line but those of the values written stays byte for byte in its
// place, even one this version cannot read.
TEST_F(KeptValues, StoreRewritesOnlyTheLinesOfTheValuesItWrites) {
  std::string text = readFile(place.file);
  text += "Extra=dword:01\n";
  writeFile(place.file, text);
  storeLogin({"new.lan", "admin", "heslo"}, place);
  const std::string after = readFile(place.file);

  std::string expected = text;
  expected.replace(expected.find(lineOf(text, "Host")), lineOf(text, "Host").size(),
                   lineOf(after, "Host"));
  expected.replace(expected.find(lineOf(text, "Heslo")), lineOf(text, "Heslo").size(),
                   lineOf(after, "Heslo"));
  EXPECT_EQ(after, expected);
  EXPECT_EQ(lineOf(after, "Host"), "Host=string:6e65772e6c616e\n");
}

}  // namespace
}  // namespace settings::detail
