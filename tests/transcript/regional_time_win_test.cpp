/*
 * Checks the date and time text made from Windows regional settings, and the transcript file names
 * built from it. The table cases pass fixed calendar times through regionalDateTime and then
 * transcriptFileName, so a wrong result can come from either step. The remaining tests look at the
 * text alone, for a named locale, an unknown one and the user's own settings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "transcript/regional_time.h"
#include "transcript/transcript_name.h"
#include "transcript/transcript_writer.h"
#include "tests/support/calendar_time.h"

namespace {

using testing_support::at;

const std::tm kAfternoon = at(2009, 12, 21, 14, 5, 33);  // a Monday
const std::tm kMorning = at(2009, 3, 5, 9, 7, 8);        // a Thursday
const std::tm kMidnight = at(2009, 12, 21, 0, 0, 0);

struct ClockCase {
  const char* name;
  const char* locale;
  std::tm when;
  // Windows' Czech short date is "dd.MM.yyyy"; Wine's is "d. M. yyyy".
  std::vector<std::string> accepted;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TranscriptNameFromClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TranscriptNameFromClock, FollowsRegionalFormats) {
  const ClockCase& c = GetParam();
  const std::string name = transcript::transcriptFileName(
      "C:\\Ostrel\\", transcript::regionalDateTime(c.when, c.locale));
  // The list is the value and the name is what must be found in it, so one matching spelling is
  // enough. A case with a single entry is an exact comparison.
  EXPECT_THAT(c.accepted, ::testing::Contains(name));
}

INSTANTIATE_TEST_SUITE_P(
    Clock, TranscriptNameFromClock,
    ::testing::Values(
        ClockCase{"Czech",
                  "cs-CZ",
                  kAfternoon,
                  {"C:\\Ostrel\\21.12.2009 14.05.33.txt", "C:\\Ostrel\\21. 12. 2009 14.05.33.txt"}},
        ClockCase{"CzechMidnight",
                  "cs-CZ",
                  kMidnight,
                  {"C:\\Ostrel\\21.12.2009.txt", "C:\\Ostrel\\21. 12. 2009.txt"}},
        ClockCase{"UsAfternoon", "en-US", kAfternoon, {"C:\\Ostrel\\12-21-2009 2.05.33 PM.txt"}},
        ClockCase{"UsMorning", "en-US", kMorning, {"C:\\Ostrel\\3-5-2009 9.07.08 AM.txt"}},
        ClockCase{"UsMidnight", "en-US", kMidnight, {"C:\\Ostrel\\12-21-2009.txt"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The slashes and colons are still there at this stage; only the file name replaces them, as
// Windows allows neither in one.
TEST(RegionalDateTime, GivesUtf8TextWithTheRegionalSeparators) {
  EXPECT_EQ(transcript::regionalDateTime(kAfternoon, "en-US"), "12/21/2009 2:05:33 PM");
}

TEST(RegionalDateTime, UnknownNamedLocaleIsAnError) {
  EXPECT_THROW(transcript::regionalDateTime(kAfternoon, "xx-YY"), transcript::TranscriptError);
}

// The user's format can be any, so only parts are looked for: year, minute and second. The hour is
// left out because 14 may be shown as 2.
TEST(RegionalDateTime, UserDefaultSettingsGiveADateAndTime) {
  const std::string text = transcript::regionalDateTime(kAfternoon);
  EXPECT_NE(text.find("2009"), std::string::npos) << text;
  EXPECT_NE(text.find("05"), std::string::npos) << text;
  EXPECT_NE(text.find("33"), std::string::npos) << text;
}

}  // namespace
