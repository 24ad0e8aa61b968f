// Whether an unattended run may show boxes: the window station's flags
// decide, read from Windows (Wine here) or given by the test.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "platform/window_station.h"

namespace {

using platform::windowStationVisible;

struct FlagsCase {
  const char* name;
  std::optional<unsigned long> flags;
  bool visible;
};

class WindowStationDecision : public testing::TestWithParam<FlagsCase> {};

TEST_P(WindowStationDecision, FollowsTheVisibleFlag) {
  const FlagsCase& c = GetParam();
  EXPECT_EQ(windowStationVisible([&] { return c.flags; }), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, WindowStationDecision,
    testing::Values(FlagsCase{"visible", WSF_VISIBLE, true},
                    FlagsCase{"visible_among_others", WSF_VISIBLE | 0x100, true},
                    FlagsCase{"none", 0, false}, FlagsCase{"others_only", ~WSF_VISIBLE, false},
                    FlagsCase{"unreadable", std::nullopt, true}),
    [](const testing::TestParamInfo<FlagsCase>& param) { return std::string(param.param.name); });

// The probe of this process's window station: the interactive one is
// visible; one made for this test (as a service's is) is not.
TEST(WindowStation, ProbeReadsTheProcessesStation) {
  EXPECT_TRUE(windowStationVisible());

  const HWINSTA shown = GetProcessWindowStation();
  const HWINSTA hidden = CreateWindowStationW(nullptr, 0, WINSTA_ALL_ACCESS, nullptr);
  ASSERT_NE(hidden, nullptr) << GetLastError();
  ASSERT_TRUE(SetProcessWindowStation(hidden)) << GetLastError();
  const bool visibleThere = windowStationVisible();
  ASSERT_TRUE(SetProcessWindowStation(shown)) << GetLastError();
  CloseWindowStation(hidden);
  EXPECT_FALSE(visibleThere);
  EXPECT_TRUE(windowStationVisible());
}

}  // namespace
