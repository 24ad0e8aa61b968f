// Whether a window could be seen, and which platforms the toolkit is started
// with, from what the system says about its displays.
#include "app/display_choice.h"

#include <gtest/gtest.h>

namespace {

// One row of the table. The four values of the environment are the platform list asked for,
// whether there is an X11 display, whether there is a Wayland one, and whether there is a desktop;
// the name becomes the test's name, so it has to be unique and free of spaces.
struct DisplayCase {
  const char* name;
  app::DisplayEnvironment environment;
  bool windowMayShow;
  // Platform names in the order to try them, joined by semicolons: an X11 display with no platform
  // asked for gives "xcb;offscreen". Rows where no window may show leave it empty, because it is
  // not compared for them.
  std::string platformsToTry;
};

class DisplayTable : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTable, DecidesBeforeTheToolkitStarts) {
  EXPECT_EQ(app::windowMayShow(GetParam().environment), GetParam().windowMayShow);
  // The platform list is checked only where a window may show; for the other rows the test says
  // nothing about what platformsToTry returns.
  if (GetParam().windowMayShow) {
    EXPECT_EQ(app::platformsToTry(GetParam().environment), GetParam().platformsToTry);
  }
}

// platforms, x11, wayland, desktop
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayTable,
    ::testing::Values(
        DisplayCase{"cron", {"", false, false, false}, false, ""},
        DisplayCase{"x11", {"", true, false, true}, true, "xcb;offscreen"},
        DisplayCase{"wayland_before_x11", {"", true, true, true}, true, "wayland;xcb;offscreen"},
        DisplayCase{"wayland_alone", {"", false, true, true}, true, "wayland;offscreen"},
        DisplayCase{"offscreen", {"offscreen", true, false, true}, false, ""},
        DisplayCase{"minimal_with_options", {"minimal:enable_fonts", true, true, true}, false, ""},
        DisplayCase{"only_invisible_ones", {"offscreen;minimal", true, false, true}, false, ""},
        DisplayCase{"xcb_without_display", {"xcb", false, false, false}, false, ""},
        DisplayCase{"xcb_with_display", {"xcb", true, false, true}, true, "xcb;offscreen"},
        DisplayCase{"wayland_without_display", {"wayland-egl", true, false, true}, false, ""},
        DisplayCase{
            "falls_back_to_xcb", {"wayland;xcb", true, false, true}, true, "wayland;xcb;offscreen"},
        DisplayCase{"empty_entries", {";;", true, false, true}, true, "xcb;offscreen"},
        DisplayCase{
            "a_screen_of_its_own", {"linuxfb", false, false, false}, true, "linuxfb;offscreen"},
        DisplayCase{"windows_desktop", {"", false, false, true}, true, ""},
        DisplayCase{"windows_without_desktop", {"", false, false, false}, false, ""},
        DisplayCase{
            "windows_platform_without_desktop", {"windows", false, false, false}, false, ""},
        DisplayCase{"windows_platform_given",
                    {"windows:fontengine=freetype", false, false, true},
                    true,
                    "windows:fontengine=freetype;offscreen"}),
    [](const auto& test) { return std::string(test.param.name); });

// Takes one bare platform name at a time, while the table above goes through whole lists and names
// with options.
TEST(DisplayChoice, OnlyOffscreenAndMinimalShowNothing) {
  for (const char* invisible : {"offscreen", "minimal"}) {
    EXPECT_TRUE(app::platformShowsNothing(invisible)) << invisible;
  }
  // The empty name counts as visible: no platform asked for is not the same as asking for an
  // invisible one.
  for (const char* visible : {"xcb", "wayland", "windows", "eglfs", "vnc", ""}) {
    EXPECT_FALSE(app::platformShowsNothing(visible)) << visible;
  }
}

}  // namespace
