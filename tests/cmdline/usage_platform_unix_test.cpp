/*
 * Checks that the usage text built for Linux names this system's places, leaves out those of
 * Windows, and joins its passages cleanly.
 */
#include <gtest/gtest.h>

#include <string>

#include "cmdline/command_line_runner.h"

namespace {

TEST(UsageOnLinux, NamesThisSystemsPlacesAndNoneOfWindows) {
  const std::string usage = cmdline::usageText();
  for (const char* word : {"DISPLAY", "WAYLAND_DISPLAY", "/usr/bin", "$XDG_DATA_HOME"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  for (const char* word : {"%LOCALAPPDATA%", "registru", "Plánovače", ".com"}) {
    EXPECT_EQ(usage.find(word), std::string::npos) << word;
  }
  // Each passage joins its neighbours as whole lines.
  EXPECT_EQ(usage.find("\n\n\n"), std::string::npos);
  // Each string spans a seam: the first wants a single line break there, the second exactly one
  // blank line.
  EXPECT_NE(usage.find("skončí sám.\nKdyž okno"), std::string::npos);
  EXPECT_NE(usage.find("není nastaven).\n\nRouter se přihlásí"), std::string::npos);
}

}  // namespace
