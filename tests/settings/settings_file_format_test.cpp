/*
 * The settings text holds one line per value, made of a name, a type and the bytes in hex, besides
 * comment lines that start with "#". formatSettingsFile() builds such a text and
 * parseSettingsFile() reads it back strictly: one bad line fails the whole text.
 * updateSettingsFile() and holdsValue() are lenient instead and work around lines the parser would
 * refuse, so a store can keep what it does not understand. Damage and updates are tables of cases,
 * each run as a test of its own.
 */
#include "settings/settings_file_format.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace settings {
namespace {

TEST(SettingsFileFormat, WritesOneHexLinePerValueAfterAComment) {
  const std::string text = formatSettingsFile({{"Host", {ValueType::String, "a="}},
                                               {"Jmeno", {ValueType::String, ""}},
                                               {"Heslo", {ValueType::Binary, "\x00\xff\n"s}}});
  // The "=" inside the value becomes 3d, so it cannot be mistaken for the one after the name. An
  // empty value still gets its line.
  const std::string lines = "Host=string:613d\nJmeno=string:\nHeslo=binary:00ff0a\n";
  // Guards the unsigned subtractions below, which would wrap around on a shorter text.
  ASSERT_GT(text.size(), lines.size());
  EXPECT_EQ(text.front(), '#');
  EXPECT_EQ(text.substr(text.size() - lines.size()), lines);
  EXPECT_EQ(text.find('\n'), text.size() - lines.size() - 1) << "one comment line";
}

TEST(SettingsFileFormat, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::vector<NamedValue> values{{"Host", {ValueType::String, all}},
                                       {"Heslo", {ValueType::Binary, all}},
                                       {"Jmeno", {ValueType::String, ""}}};
  const std::vector<NamedValue> back = parseSettingsFile(formatSettingsFile(values));
  // Stops here on a wrong count, as the loop would otherwise index past the end of the result.
  ASSERT_EQ(back.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(back[i].name, values[i].name);
    EXPECT_EQ(back[i].value.type, values[i].value.type);
    EXPECT_EQ(back[i].value.data, values[i].value.data);
  }
}

TEST(SettingsFileFormat, ReadsCommentsAndAnEmptyFile) {
  // No values is not an error for the parser; noticing that a login is missing is left to the
  // loading code.
  EXPECT_TRUE(parseSettingsFile("").empty());
  const auto values = parseSettingsFile("# a\n#\nJmeno=string:78\n# b\n");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].name, "Jmeno");
  EXPECT_EQ(values[0].value.data, "x");
}

TEST(SettingsFileFormat, RefusesWhatItCannotHold) {
  // These are mistakes of the caller, hence std::invalid_argument and not the SettingsError of a
  // damaged file. A line with a spaced or empty name would be refused when read back.
  EXPECT_THROW(formatSettingsFile({{"Host", {ValueType::Other, ""}}}), std::invalid_argument);
  EXPECT_THROW(formatSettingsFile({{"Ho st", {ValueType::String, ""}}}), std::invalid_argument);
  EXPECT_THROW(formatSettingsFile({{"", {ValueType::String, ""}}}), std::invalid_argument);
}

struct DamagedCase {
  // Also becomes the test's name, so it must be unique in its table and hold only letters, digits
  // and underscores.
  const char* what;
  std::string text;
  const char* line;  // the line number the message must name
};

// Without this GoogleTest would print the case as raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

class DamagedSettingsFile : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettingsFile, IsAnErrorNamingTheFileAndTheLine) {
  try {
    parseSettingsFile(GetParam().text, "/home/u/.config/Ostrel_CDMA/settings");
    FAIL() << "parsed";
  } catch (const SettingsError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(std::string("řádek ") + GetParam().line + ")"), std::string::npos)
        << message;
    EXPECT_NE(message.find("/home/u/.config/Ostrel_CDMA/settings je poškozený"), std::string::npos)
        << message;
  }
}

// A repeated value is reported at its second line, and an empty line at its own number. With CR LF
// the "\r" lands behind the hex digits and is refused there. Upper-case hex is refused as well, so
// each byte has a single spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSettingsFile,
    testing::Values(DamagedCase{"cut_before_newline", "Host=string:61\nJmeno=string:6", "2"},
                    DamagedCase{"no_equals", "Host=string:61\nJmeno\n", "2"},
                    DamagedCase{"no_name", "=string:61\n", "1"},
                    DamagedCase{"name_with_space", "Ho st=string:61\n", "1"},
                    DamagedCase{"no_type", "Host=61\n", "1"},
                    DamagedCase{"unknown_type", "Host=dword:01000000\n", "1"},
                    DamagedCase{"odd_hex", "Host=string:616\n", "1"},
                    DamagedCase{"upper_case_hex", "Host=string:6A\n", "1"},
                    DamagedCase{"not_hex", "Host=string:zz\n", "1"},
                    DamagedCase{"crlf", "Host=string:61\r\n", "1"},
                    DamagedCase{"empty_line", "Host=string:61\n\n", "2"},
                    DamagedCase{"value_twice", "Host=string:61\nHost=string:62\n", "2"}),
    [](const testing::TestParamInfo<DamagedCase>& test) { return std::string(test.param.what); });

struct UpdateCase {
  const char* what;
  std::string before;
  std::vector<NamedValue> values;
  std::string after;
};

void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.what; }

class UpdatedSettingsFile : public testing::TestWithParam<UpdateCase> {};

TEST_P(UpdatedSettingsFile, RewritesOnlyTheLinesOfItsValues) {
  EXPECT_EQ(updateSettingsFile(GetParam().before, GetParam().values), GetParam().after);
  // Whatever was written must also be found by the lenient lookup.
  for (const NamedValue& v : GetParam().values) EXPECT_TRUE(holdsValue(GetParam().after, v.name));
}

const NamedValue kHostC{"Host", {ValueType::String, "c"}};
// The suffix makes this one zero byte, written as 00; a plain "\0" would give an empty value.
const NamedValue kHesloZero{"Heslo", {ValueType::Binary, "\0"s}};

// New lines follow the order of the values passed in. Text added behind a cut line would join it,
// and ending it with a line break could pass off a shortened value as whole: 7071 cut to 70 reads
// as valid hex. A cut line of a value being written is simply replaced. A second line of such a
// value is dropped, since the parser refuses duplicates. A commented-out Host does not count as
// Host, so a real line is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatedSettingsFile,
    testing::Values(UpdateCase{"replaced_in_place",
                               "# h\nHost=string:61\nPort=string:70\n",
                               {kHostC},
                               "# h\nHost=string:63\nPort=string:70\n"},
                    UpdateCase{"added_after_the_last_line",
                               "# h\nPort=string:70\n",
                               {kHostC, kHesloZero},
                               "# h\nPort=string:70\nHost=string:63\nHeslo=binary:00\n"},
                    // A line cut short stays cut short and last, so the next load still sees it.
                    UpdateCase{"cut_line_stays_last",
                               "Host=string:61\nPort=string:7",
                               {kHesloZero},
                               "Host=string:61\nHeslo=binary:00\nPort=string:7"},
                    UpdateCase{"cut_line_of_a_written_value",
                               "Host=string:61\nHeslo=binary:0",
                               {kHesloZero},
                               "Host=string:61\nHeslo=binary:00\n"},
                    UpdateCase{"second_line_of_a_written_value_goes",
                               "Host=string:61\nHost=string:62\nPort=string:\n",
                               {kHostC},
                               "Host=string:63\nPort=string:\n"},
                    UpdateCase{"lines_it_cannot_read_kept",
                               "garbage\n=\n#Host=string:61\nX=dword:1\r\n",
                               {kHostC},
                               "garbage\n=\n#Host=string:61\nX=dword:1\r\nHost=string:63\n"}),
    [](const testing::TestParamInfo<UpdateCase>& test) { return std::string(test.param.what); });

TEST(SettingsFileFormat, HoldsOnlyValuesThatALineNames) {
  // A name followed by "=" is enough: the unknown type of Jmeno and the cut hex of Port do not
  // matter, though the parser would refuse both. Heslo lacks the "=", and Host stands only in a
  // comment.
  const std::string text = "# Host=string:61\nJmeno=dword:1\nHeslo\nPort=string:7";
  EXPECT_FALSE(holdsValue(text, "Host"));
  EXPECT_TRUE(holdsValue(text, "Jmeno"));
  EXPECT_FALSE(holdsValue(text, "Heslo"));
  EXPECT_TRUE(holdsValue(text, "Port"));
  EXPECT_FALSE(holdsValue("", "Host"));
}

}  // namespace
}  // namespace settings
