// The load/store decisions shared by the registry and the file backends.
#include "load_outcome.h"
#include "settings/settings_values.h"

#include <gtest/gtest.h>

#include "tests/support/login_values_in_order.h"
#include "tests/support/test_name.h"

#include <algorithm>
#include <map>
#include <vector>

namespace settings {
namespace {

using testing_support::LoadOutcome;
using testing_support::outcomeOf;

StoredValue text(std::string s) { return {ValueType::String, std::move(s)}; }
StoredValue binary(std::string s) { return {ValueType::Binary, std::move(s)}; }
// A type that is neither string nor binary, for the cases with a numeric value. What counts is the
// type, not the bytes.
StoredValue other() { return {ValueType::Other, "\x01\x00\x00\x00"}; }

// Marks bytes as "protected" so the tests see that unprotect ran.
const std::string kSealed = "sealed:";
// Takes the mark off again: "sealed:pw" gives "pw", "sealed:" gives "", and "garbage" throws as a
// password that cannot be opened would. substr() stops at the end of the bytes, so input shorter
// than the mark throws the same SettingsError.
std::string fakeUnprotect(std::string_view bytes) {
  if (bytes.substr(0, kSealed.size()) != kSealed) throw SettingsError("cannot unprotect");
  return std::string(bytes.substr(kSealed.size()));
}

using Opt = std::optional<std::string>;

// In the expected values {} means that nothing was loaded, while "" means that an empty value was.
// `unread` may be left out where no error is expected.
struct ReadCase {
  const char* what;
  std::map<std::string, StoredValue> stored;
  Opt host, user, password;
  bool error;
  ValueMarks unread = {};  // what an error says was not taken
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class ReadLogin : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadLogin, TakesValuesUpToTheFirstBadOne) {
  const ReadCase& c = GetParam();
  // A value that is not stored is nullopt and no error, so readLogin() goes on to the next one.
  const auto read = [&c](const char* name) -> std::optional<StoredValue> {
    auto found = c.stored.find(name);
    if (found == c.stored.end()) return std::nullopt;
    return found->second;
  };
  const LoadOutcome loaded = outcomeOf([&] { return readLogin(read, fakeUnprotect); });
  EXPECT_EQ(loaded.host, c.host);
  EXPECT_EQ(loaded.user, c.user);
  EXPECT_EQ(loaded.password, c.password);
  EXPECT_EQ(!loaded.error.empty(), c.error) << loaded.error;
  // The marks stand for host, user and password in that order. A store gets them back later, to
  // keep what this load could not take.
  EXPECT_EQ(loaded.unread, c.unread);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLogin,
    testing::Values(
        ReadCase{"nothing stored", {}, {}, {}, {}, false},
        ReadCase{
            "all three",
            {{"Host", text("10.0.0.1")}, {"Jmeno", text("root")}, {"Heslo", binary("sealed:pw")}},
            "10.0.0.1",
            "root",
            "pw",
            false},
        ReadCase{"empty values are values",
                 {{"Host", text("")}, {"Jmeno", text("")}, {"Heslo", binary("sealed:")}},
                 "",
                 "",
                 "",
                 false},
        ReadCase{"only some stored", {{"Jmeno", text("admin")}}, {}, "admin", {}, false},
        ReadCase{"legacy plain password taken unchanged",
                 {{"Host", text("h")}, {"Jmeno", text("u")}, {"Heslo", text("sealed:x")}},
                 "h",
                 "u",
                 "sealed:x",
                 false},
        ReadCase{"binary host stops at once",
                 {{"Host", binary("h")}, {"Jmeno", text("u")}, {"Heslo", binary("sealed:p")}},
                 {},
                 {},
                 {},
                 true,
                 kAllValues},
        ReadCase{"numeric user keeps the host",
                 {{"Host", text("h")}, {"Jmeno", other()}, {"Heslo", binary("sealed:p")}},
                 "h",
                 {},
                 {},
                 true,
                 {false, true, true}},
        ReadCase{"password that does not unprotect keeps host and user",
                 {{"Host", text("h")}, {"Jmeno", text("u")}, {"Heslo", binary("garbage")}},
                 "h",
                 "u",
                 {},
                 true,
                 {false, false, true}},
        ReadCase{"numeric password keeps host and user",
                 {{"Host", text("h")}, {"Jmeno", text("u")}, {"Heslo", other()}},
                 "h",
                 "u",
                 {},
                 true,
                 {false, false, true}}),
    [](const testing::TestParamInfo<ReadCase>& test) {
      return ::testing_support::testName(test.param.what);
    });

// Here the read itself throws, after the host was given. The host must survive, and the message
// must arrive unchanged.
TEST(ReadLogin, StoreThatCannotBeReadKeepsEarlierValues) {
  const auto read = [](const char* name) -> std::optional<StoredValue> {
    if (std::string(name) == "Host") return text("h");
    throw SettingsError("read failed");
  };
  const LoadOutcome loaded = outcomeOf([&] { return readLogin(read, fakeUnprotect); });
  EXPECT_EQ(loaded.host, "h");
  EXPECT_EQ(loaded.user, std::nullopt);
  EXPECT_EQ(loaded.error, "read failed");
}

TEST(ReadLogin, ErrorNamesTheValue) {
  const auto read = [](const char* name) -> std::optional<StoredValue> {
    // The host before it is good, so the error must name the value that failed and not just the
    // first one.
    if (std::string(name) == "Jmeno") return binary("x");
    return text("t");
  };
  EXPECT_NE(outcomeOf([&] { return readLogin(read, fakeUnprotect); }).error.find("\"Jmeno\""),
            std::string::npos);
}

TEST(WriteLogin, WritesStringsThenTheProtectedPasswordInOrder) {
  std::vector<std::pair<std::string, StoredValue>> written;
  const auto write = [&written](const char* name, const StoredValue& v) {
    written.emplace_back(name, v);
  };
  writeLogin(
      {"", "admin", "pw"}, {}, [](const char*) { return true; }, write,
      [](std::string_view clear) { return kSealed + std::string(clear); });
  testing_support::expectLoginValuesInOrder(written, "", "admin", testing::Eq("sealed:pw"));
}

// A value the load could not take stays as stored unless typed over; only
// a value that is not stored at all is written from the field then.
struct KeepCase {
  const char* what;
  // What an earlier load could not take, in the order host, user, password.
  ValueMarks keep;
  std::vector<std::string> stored;   // names the store holds
  std::vector<std::string> written;  // names written, in order
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.what; }

class WriteLoginKeeping : public testing::TestWithParam<KeepCase> {};

// Records the names written and counts the calls to protect; the values themselves do not matter
// here.
TEST_P(WriteLoginKeeping, LeavesOutKeptValuesThatAreStored) {
  const KeepCase& c = GetParam();
  std::vector<std::string> written;
  int protections = 0;
  writeLogin(
      {"h", "u", "p"}, c.keep,
      [&c](const char* name) {
        return std::find(c.stored.begin(), c.stored.end(), name) != c.stored.end();
      },
      [&written](const char* name, const StoredValue&) { written.emplace_back(name); },
      [&protections](std::string_view clear) {
        ++protections;
        return std::string(clear);
      });
  // Compares the order too: host, user, password, with the kept ones left out.
  EXPECT_EQ(written, c.written);
  // No protection, and so no new key, for a password left as it is.
  const bool passwordWritten = std::find(written.begin(), written.end(), "Heslo") != written.end();
  // Counting shows what the written names cannot: a password sealed and then thrown away would
  // leave the same list.
  EXPECT_EQ(protections, passwordWritten ? 1 : 0);
}

// In "kept_but_not_stored" the host is not kept and is written, the user is kept and stored and so
// left out, and the password is kept but not stored, so it is written after all. "nothing_stored"
// does the same for all three: a keep mark has no effect where there is nothing to keep.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteLoginKeeping,
    testing::Values(
        KeepCase{"nothing_kept", {}, {"Host", "Jmeno", "Heslo"}, {"Host", "Jmeno", "Heslo"}},
        KeepCase{
            "password_kept", {false, false, true}, {"Host", "Jmeno", "Heslo"}, {"Host", "Jmeno"}},
        KeepCase{"all_kept", kAllValues, {"Host", "Jmeno", "Heslo"}, {}},
        KeepCase{"kept_but_not_stored", {false, true, true}, {"Host", "Jmeno"}, {"Host", "Heslo"}},
        KeepCase{"nothing_stored", kAllValues, {}, {"Host", "Jmeno", "Heslo"}}),
    [](const testing::TestParamInfo<KeepCase>& test) { return std::string(test.param.what); });

}  // namespace
}  // namespace settings
