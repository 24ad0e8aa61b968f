/*
 * Checks that the usage text has this platform's words, lacks those of Windows, and joins its
 * passages with the right breaks.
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
  // These are searched for in the whole text, so ".com" inside an unrelated word or address fails
  // too.
  for (const char* word : {"%LOCALAPPDATA%", "registry", "Task Scheduler", ".com"}) {
    EXPECT_EQ(usage.find(word), std::string::npos) << word;
  }
  // Each passage joins its neighbours as whole lines.
  EXPECT_EQ(usage.find("\n\n\n"), std::string::npos);
  EXPECT_NE(usage.find("ends by\nitself.\nWhen nobody"), std::string::npos);
  EXPECT_NE(usage.find("when unset).\n\nExit status:"), std::string::npos);
}

}  // namespace
