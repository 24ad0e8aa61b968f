// Two windows closed together on an account that has stored nothing yet:
// both stores find no key and make one. Whichever store's settings end up
// in place, the key beside them must be the one their password was
// protected with, or the next start cannot open the stored login.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>

#include "load_outcome.h"
#include "settings/settings.h"
#include "settings/settings_unix.h"
#include "settings_temp_folder.h"

namespace settings::detail {
namespace {

using testing_support::LoadOutcome;
using testing_support::outcomeOf;
using testing_support::TempFolder;

Login loginOf(int store) {
  const std::string tag = std::to_string(store);
  return {"host-" + tag, "user-" + tag, "password-" + tag};
}

TEST(FirstStoresAtOnce, LeaveALoginThatOpens) {
  TempFolder temp;
  for (int round = 0; round < 200; ++round) {
    const std::filesystem::path folder = temp.path() / std::to_string(round) / "Ostrel_CDMA";
    std::latch start(2);
    std::string errors[2];
    std::thread stores[2];
    for (int store = 0; store < 2; ++store) {
      stores[store] = std::thread([&, store] {
        // Each run has its own view of the place, as two processes would.
        const SettingsPlace place{folder / "settings", {folder / "key", {}}};
        start.arrive_and_wait();
        try {
          storeLogin(loginOf(store), place);
        } catch (const SettingsError& e) {
          errors[store] = e.what();
        }
      });
    }
    for (std::thread& store : stores) store.join();
    ASSERT_EQ(errors[0], "") << "round " << round;
    ASSERT_EQ(errors[1], "") << "round " << round;

    const LoadOutcome loaded = outcomeOf([&] {
      return loadLogin({folder / "settings", {folder / "key", {}}});
    });
    ASSERT_EQ(loaded.error, "") << "round " << round;
    ASSERT_TRUE(loaded.host == "host-0" || loaded.host == "host-1") << "round " << round;
    const Login winner = loginOf(*loaded.host == "host-0" ? 0 : 1);
    EXPECT_EQ(loaded.user, winner.user) << "round " << round;
    EXPECT_EQ(loaded.password, winner.password) << "round " << round;
  }
}

}  // namespace
}  // namespace settings::detail
