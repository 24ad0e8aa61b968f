// Messages with nobody to click a box: on standard error, every line after
// the program's name, whatever the box's caption would have been.
#include "app/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// One row of the table. The call is kept as a callable because it must run inside the test body,
// once the route is set and the capture has begun.
struct ShownCase {
  const char* name;
  std::function<void()> show;
  std::string printed;
};

// Lets googletest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const ShownCase& shown, std::ostream* out) { *out << shown.name; }

class MessagesOnStandardError : public ::testing::TestWithParam<ShownCase> {
 protected:
  // The route outlives a test, so it is set before each case rather than left to whichever test
  // ran earlier.
  void SetUp() override { app::routeMessages(app::standardErrorRoute()); }
};

TEST_P(MessagesOnStandardError, StartEveryLineWithTheProgramsName) {
  ::testing::internal::CaptureStderr();
  GetParam().show();
  // The whole output is compared, so a line without the prefix, an extra line or a lost final
  // newline fails.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().printed);
}

// Each row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessagesOnStandardError,
    ::testing::Values(
        ShownCase{"error_report", [] { app::reportError("Router ukončil spojení"); },
                  "Ostrel_CDMA: Router ukončil spojení.\n"},
        ShownCase{"connection_box",
                  [] { app::showConnectionMessage("Název routeru nebyl nalezen."); },
                  "Ostrel_CDMA: Vypršel čas spojení\nOstrel_CDMA: Provedte kontrolu parametru\n"
                  "Ostrel_CDMA: Název routeru nebyl nalezen.\n"},
        ShownCase{"notice", [] { app::showNotice("Záznam uložen do:\n/tmp/x.txt"); },
                  "Ostrel_CDMA: Záznam uložen do:\nOstrel_CDMA: /tmp/x.txt\n"},
        ShownCase{"question_answered_no",
                  [] { EXPECT_FALSE(app::askYesNo("Zavřít bez uložení?")); },
                  "Ostrel_CDMA: Zavřít bez uložení?\n"},
        ShownCase{"no_window", [] { app::printNoWindow("no display to show the window on"); },
                  "Ostrel_CDMA: no display to show the window on (give parameters for an "
                  "unattended run, see --help)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
