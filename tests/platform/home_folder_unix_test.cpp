// The home folder: $HOME only when absolute, as the XDG rules want of the
// folders built on it; otherwise the password database's.
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/home_folder.h"
#include "tests/support/environment_fixture.h"

namespace {

class HomeFolder : public EnvironmentFixture {
 protected:
  static std::string fromPasswordDatabase() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
  }
};

TEST_F(HomeFolder, AbsoluteHomeIsTakenAndAnyOtherIgnored) {
  set("HOME", "/tmp/some home");
  EXPECT_EQ(platform::homeFolder(), "/tmp/some home");
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home", ".", "~/x",
                            "./home"}) {
    SCOPED_TRACE(value ? value : "(unset)");
    set("HOME", value);
    EXPECT_EQ(platform::homeFolder(), fromPasswordDatabase());
  }
}

}  // namespace
