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
// place, also a value this version does not know. (A line of a type the
// load refuses, "Extra=dword:01", was kept here too until such a line was
// found to keep the file unloadable for good: RefusedLines below.)
TEST_F(KeptValues, StoreRewritesOnlyTheLinesOfTheValuesItWrites) {
  std::string text = readFile(place.file);
  text += "Extra=binary:01\n";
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

// A line the load refuses, put after the unknown value: the load fails, so
// the window stores what was typed. That store drops the refused line (one
// line on standard error says so) and the file loads again; the unknown
// value and the comment stay byte for byte.
struct RefusedLineCase {
  const char* name;
  std::string line;
};

const RefusedLineCase kRefusedLines[] = {
    {"no_equals", "noequals\n"},         {"no_name", "=string:00\n"},
    {"bad_name", "Po rt=string:00\n"},   {"no_type", "Port=434f4d33\n"},
    {"unknown_type", "Port=dword:01\n"}, {"odd_hex", "Port=string:434\n"},
    {"bad_hex", "Port=string:zz\n"},     {"unknown_value_twice", kUnknownLine},
    {"cut_last_line", "Port=string:00"},
};

class RefusedLines : public KeptValues, public testing::WithParamInterface<RefusedLineCase> {};

TEST_P(RefusedLines, GoWithTheNextStoreSoTheLoginLoadsAgain) {
  const std::string damaged = readFile(place.file) + GetParam().line;
  writeFile(place.file, damaged);
  const LoadOutcome atStart = outcomeOf([&] { return loadLogin(place); });
  ASSERT_NE(atStart.error, "");
  // The window's close: a password typed, host and user left as shown.
  testing::internal::CaptureStderr();
  storeLogin({"router.lan", "admin", "nové"}, place, ValueMarks{true, true, false});
  const std::string said = testing::internal::GetCapturedStderr();
  const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.password, "nové");
  EXPECT_EQ(loaded.host, "router.lan");
  const std::string after = readFile(place.file);
  EXPECT_NE(after.find(kComment + kUnknownLine), std::string::npos) << after;
  EXPECT_EQ(after.find(kUnknownLine), after.rfind(kUnknownLine)) << after;
  EXPECT_EQ(said, "Ostrel_CDMA: Ze souboru nastavení " + place.file.string() +
                      " byly vypuštěny poškozené řádky (1).\n");
  // Nothing more to drop: the next store says nothing.
  testing::internal::CaptureStderr();
  storeLogin({"router.lan", "admin", "další"}, place);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLines, testing::ValuesIn(kRefusedLines),
                         [](const auto& test) { return std::string(test.param.name); });

// A link put in place of the settings file between the load and the store
// is not read through: its target's lines are not copied, the target stays,
// and the store writes a file of its own in the link's place.
TEST_F(KeptValues, StoreDoesNotReadThroughALinkInTheFilesPlace) {
  const fs::path target = temp.path() / "elsewhere";
  const std::string theirs = "# someone's\nSecret=string:736563726574\n";
  writeFile(target, theirs);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  const std::string before = readFile(place.file);
  fs::remove(place.file);
  fs::create_symlink(target, place.file);
  storeLogin({"router.lan", "admin", "nové"}, place);
  EXPECT_FALSE(fs::is_symlink(place.file));
  const std::string after = readFile(place.file);
  EXPECT_EQ(after.find("Secret"), std::string::npos) << after;
  EXPECT_EQ(readFile(target), theirs);
  EXPECT_EQ(outcomeOf([&] { return loadLogin(place); }).password, "nové");
}

}  // namespace
}  // namespace settings::detail
