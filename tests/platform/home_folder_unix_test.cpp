// Where the user's home is: $HOME when it names a folder by an absolute
// path, else the one the account has in the password database (an empty
// HOME names none; a relative one is ignored, as the XDG rules say). An XDG
// base folder is its variable's absolute value as it stands, else the folder
// below that home, joined with one slash. (The settings and transcript tests
// cover the unset, empty and relative values each through its own variable.)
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

struct XdgCase {
  const char* name;
  const char* value;  // of the variable; nullptr: not set
  const char* home;
  const char* folder;
};

void PrintTo(const XdgCase& c, std::ostream* os) { *os << c.name; }

class XdgFolder : public EnvironmentFixture, public testing::WithParamInterface<XdgCase> {};

TEST_P(XdgFolder, IsTheAbsoluteValueElseTheFolderBelowHome) {
  const XdgCase& c = GetParam();
  set("OSTREL_TEST_XDG_HOME", c.value);
  set("HOME", c.home);
  EXPECT_EQ(xdgFolder("OSTREL_TEST_XDG_HOME", ".local/share").string(), c.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, XdgFolder,
    testing::Values(XdgCase{"absolute", "/tmp/xdg", "/tmp/home", "/tmp/xdg"},
                    XdgCase{"absolute_with_slash", "/tmp/xdg/", "/tmp/home", "/tmp/xdg/"},
                    XdgCase{"root", "/", "/tmp/home", "/"},
                    XdgCase{"home_with_slash", nullptr, "/tmp/home/", "/tmp/home/.local/share"},
                    XdgCase{"home_is_root", "relative", "/", "/.local/share"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace platform
