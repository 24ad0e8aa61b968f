// What the program reads of its environment to decide on a window: the
// display table (display_choice_test.cpp) starts from the gathered values,
// these cases from the variables a session sets.
#include <gtest/gtest.h>

#include "app/display.h"
#include "tests/support/environment_fixture.h"

namespace {

struct SessionCase {
  const char* name;
  // nullptr: the variable is not set.
  const char* display;
  const char* waylandDisplay;
  const char* platform;
  bool x11;
  bool wayland;
  bool windowMayShow;
};

void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class SessionEnvironment : public EnvironmentFixture,
                           public ::testing::WithParamInterface<SessionCase> {};

TEST_P(SessionEnvironment, ReadsTheDisplaysFromTheVariables) {
  const SessionCase& c = GetParam();
  set("DISPLAY", c.display);
  set("WAYLAND_DISPLAY", c.waylandDisplay);
  set("QT_QPA_PLATFORM", c.platform);
  const app::DisplayEnvironment environment = app::displayEnvironment();
  EXPECT_EQ(environment.platforms, c.platform != nullptr ? c.platform : "");
  EXPECT_EQ(environment.x11, c.x11);
  EXPECT_EQ(environment.wayland, c.wayland);
  EXPECT_EQ(environment.desktop, c.x11 || c.wayland);
  EXPECT_EQ(app::windowMayShow(environment), c.windowMayShow);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, SessionEnvironment,
    ::testing::Values(
        SessionCase{"cron", nullptr, nullptr, nullptr, false, false, false},
        SessionCase{"x11", ":0", nullptr, nullptr, true, false, true},
        SessionCase{"wayland_only", nullptr, "wayland-0", nullptr, false, true, true},
        SessionCase{"wayland_with_xwayland", ":0", "wayland-0", nullptr, true, true, true},
        // Set but empty, as a session that cleared them leaves them.
        SessionCase{"both_empty", "", "", nullptr, false, false, false},
        SessionCase{"wayland_only_xcb_asked", nullptr, "wayland-0", "xcb", false, true, false},
        SessionCase{"offscreen_asked", ":0", nullptr, "offscreen", true, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
