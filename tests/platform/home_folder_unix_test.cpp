// Where the user's home is: $HOME when it names a folder by an absolute
// path, else the one the account has in the password database (an empty
// HOME names none; a relative one is ignored, as the XDG rules say).
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/home_folder.h"
#include "tests/support/environment_fixture.h"

namespace platform {
namespace {

std::string accountsHome() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

struct HomeCase {
  const char* name;
  const char* home;  // nullptr: HOME is not set
  bool accounts;     // the account's home is the answer, not HOME
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class HomeFolder : public EnvironmentFixture, public testing::WithParamInterface<HomeCase> {};

TEST_P(HomeFolder, IsHomeWhenItNamesAFolderElseTheAccounts) {
  const HomeCase& c = GetParam();
  ASSERT_FALSE(accountsHome().empty()) << "the account has no home to fall back to";
  set("HOME", c.home);
  EXPECT_EQ(homeFolder(), c.accounts ? accountsHome() : std::string(c.home));
}

INSTANTIATE_TEST_SUITE_P(Environments, HomeFolder,
                         testing::Values(HomeCase{"set", "/tmp/elsewhere", false},
                                         HomeCase{"empty", "", true},
                                         HomeCase{"unset", nullptr, true},
                                         HomeCase{"relative", "relative/home", true},
                                         HomeCase{"dot", ".", true},
                                         HomeCase{"dot_slash", "./home", true},
                                         HomeCase{"tilde", "~/x", true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace platform
