// Needs the cs_CZ.UTF-8 and en_US.UTF-8 locales (generated in set-up).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

#include "transcript/regional_time.h"
#include "transcript/transcript_name.h"
#include "transcript/transcript_writer.h"
#include "tests/support/calendar_time.h"
#include "tests/support/environment_fixture.h"

namespace {

using testing_support::at;

// `name` ends up in the test's name, so it must be unique and hold only letters, digits and
// underscores. `folder` must end in its separator: the expected path is the folder with the file
// name put straight after it.
struct ClockCase {
  const char* name;
  const char* locale;
  std::tm when;
  std::string folder;
  std::string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class TranscriptNameFromClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TranscriptNameFromClock, FollowsRegionalFormats) {
  const ClockCase& c = GetParam();
  // The locale's date and time come first as text, which is then made fit for a file name. For
  // UsAfternoon "12/21/2009 02:05:33 PM" becomes "12-21-2009 02.05.33 PM.txt": slashes turn into
  // hyphens, colons into dots.
  EXPECT_EQ(
      transcript::transcriptFileName(c.folder, transcript::regionalDateTime(c.when, c.locale)),
      c.expected);
}

// 240 characters with both slashes; the 23 of "21.12.2009 14.05.33.txt" bring the path to 263, and
// nothing may be cut.
const std::string kLongFolder = "/" + std::string(238, 'd') + "/";

// At exactly 00:00:00 the name has the date alone; one second later the time is back.
INSTANTIATE_TEST_SUITE_P(
    Clock, TranscriptNameFromClock,
    ::testing::Values(ClockCase{"Czech", "cs_CZ.UTF-8", at(2009, 12, 21, 14, 5, 33), "/opt/ostrel/",
                                "/opt/ostrel/21.12.2009 14.05.33.txt"},
                      ClockCase{"CzechNoLeadingZerosInDate", "cs_CZ.UTF-8", at(2009, 3, 5, 9, 7, 8),
                                "/o/", "/o/5.3.2009 09.07.08.txt"},
                      ClockCase{"CzechMidnight", "cs_CZ.UTF-8", at(2009, 12, 21, 0, 0, 0), "/o/",
                                "/o/21.12.2009.txt"},
                      ClockCase{"CzechSecondAfterMidnight", "cs_CZ.UTF-8",
                                at(2009, 12, 21, 0, 0, 1), "/o/", "/o/21.12.2009 00.00.01.txt"},
                      ClockCase{"UsAfternoon", "en_US.UTF-8", at(2009, 12, 21, 14, 5, 33), "/o/",
                                "/o/12-21-2009 02.05.33 PM.txt"},
                      ClockCase{"UsMorning", "en_US.UTF-8", at(2009, 3, 5, 9, 7, 8), "/o/",
                                "/o/03-05-2009 09.07.08 AM.txt"},
                      ClockCase{"UsMidnight", "en_US.UTF-8", at(2009, 12, 21, 0, 0, 0), "/o/",
                                "/o/12-21-2009.txt"},
                      ClockCase{"LongFolderKeptWhole", "cs_CZ.UTF-8", at(2009, 12, 21, 14, 5, 33),
                                kLongFolder, kLongFolder + "21.12.2009 14.05.33.txt"}),
    [](const auto& test) { return std::string(test.param.name); });

class LocaleEnvironment : public EnvironmentFixture {};

// With no locale argument the environment decides. LANG names another locale, so following it
// instead of LC_TIME would give the US form and fail.
TEST_F(LocaleEnvironment, UserSettingsComeFromLcTime) {
  set("LC_ALL", nullptr);
  set("LC_TIME", "cs_CZ.UTF-8");
  set("LANG", "en_US.UTF-8");
  EXPECT_EQ(transcript::regionalDateTime(at(2009, 12, 21, 14, 5, 33)), "21.12.2009 14:05:33");
}

TEST_F(LocaleEnvironment, LcAllOverridesLcTime) {
  set("LC_ALL", "en_US.UTF-8");
  set("LC_TIME", "cs_CZ.UTF-8");
  EXPECT_EQ(transcript::regionalDateTime(at(2009, 12, 21, 14, 5, 33)), "12/21/2009 02:05:33 PM");
}

// An unknown locale from the environment still gives a text, while one passed by name throws. The
// POSIX form has a two-digit year and a 24-hour clock.
TEST_F(LocaleEnvironment, MissingUserLocaleFallsBackToPosixFormats) {
  set("LC_ALL", "xx_NOWHERE.UTF-8");
  EXPECT_EQ(transcript::regionalDateTime(at(2009, 12, 21, 14, 5, 33)), "12/21/09 14:05:33");
}

TEST(RegionalDateTime, UnknownNamedLocaleIsAnError) {
  EXPECT_THROW(transcript::regionalDateTime(at(2009, 12, 21, 14, 5, 33), "xx_NOWHERE.UTF-8"),
               transcript::TranscriptError);
}

}  // namespace
