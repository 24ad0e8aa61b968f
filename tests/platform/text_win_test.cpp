// The system's texts for Win32 error codes.
#include "platform/text_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace platform {
namespace {

TEST(SystemMessage, IsTheSystemsTextWithoutItsLineBreak) {
  const std::string text = systemMessage(ERROR_ACCESS_DENIED);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '\n');
  EXPECT_NE(text.back(), '\r');
  EXPECT_EQ(text.find("chyba syst"), std::string::npos) << "the system has a text for it";
}

}  // namespace
}  // namespace platform
