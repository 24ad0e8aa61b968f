// A store killed halfway (SIGKILL at random points, as a crash or a power
// cut would stop it): the next load finds the old login or the new one,
// whole, never a mix and never a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "settings_temp_folder.h"
#include "load_outcome.h"
#include "settings/settings.h"
#include "settings/settings_unix.h"

namespace settings::detail {
namespace {

using testing_support::LoadOutcome;
using testing_support::outcomeOf;

namespace fs = std::filesystem;
using testing_support::TempFolder;

Login numbered(long n) {
  const std::string tag = std::to_string(n);
  return {"host-" + tag, "user-" + tag, "password-" + tag};
}

// The number of a login made by numbered(), or -1 when the three values do
// not belong together.
long numberOf(const LoadedLogin& loaded) {
  if (!loaded.host || !loaded.user || !loaded.password) return -1;
  const std::string tag = loaded.host->substr(loaded.host->find('-') + 1);
  const Login expected = numbered(std::stol(tag));
  if (*loaded.user != expected.user || *loaded.password != expected.password) return -1;
  return std::stol(tag);
}

class KilledStore : public testing::Test {
 protected:
  // A child stores numbered logins from `first` on, for ever, and reports
  // each finished one through a pipe; it is killed `delay` after it starts.
  // Returns the last number it reported.
  long storeUntilKilled(long first, std::chrono::microseconds delay) {
    int reports[2];
    EXPECT_EQ(::pipe(reports), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(reports[0]);
      for (long n = first;; ++n) {
        try {
          storeLogin(numbered(n), place);
        } catch (...) {
          _exit(2);
        }
        if (::write(reports[1], &n, sizeof n) != sizeof n) _exit(3);
      }
    }
    ::close(reports[1]);
    const timespec nap{0, static_cast<long>(delay.count()) * 1000};
    ::nanosleep(&nap, nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    long last = first - 1, n = 0;
    while (::read(reports[0], &n, sizeof n) == sizeof n) last = n;
    ::close(reports[0]);
    return last;
  }

  TempFolder temp;
  SettingsPlace place{temp.path() / "Ostrel_CDMA" / "settings",
                      {temp.path() / "Ostrel_CDMA" / "key", {}}};
};

TEST_F(KilledStore, LeavesTheOldOrTheNewLoginWholeAtEveryPoint) {
  // How long one store takes here, to spread the kills over it.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) storeLogin(numbered(0), place);
  const auto oneStore =
      std::max<std::chrono::microseconds>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              (std::chrono::steady_clock::now() - start) / 20),
                                          std::chrono::microseconds(50));
  const unsigned seed = std::random_device()();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed) + ", one store " + std::to_string(oneStore.count()) +
               " us");

  long stored = 0;  // the newest login known to be stored
  int sawNewer = 0;
  for (int round = 0; round < 200; ++round) {
    // From the child's start (fork, first store) to a few stores in.
    std::uniform_int_distribution<long> at(0, 4 * oneStore.count() + 2000);
    const long reported = storeUntilKilled(stored + 1, std::chrono::microseconds(at(random)));
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
    ASSERT_EQ(loaded.error, "") << "round " << round;
    const long found = numberOf(loaded);
    // The last store reported, or the one after it: its file was renamed
    // into place before the report could be written.
    ASSERT_TRUE(found == reported || found == reported + 1)
        << "round " << round << ": found " << found << ", stored " << stored << ", reported "
        << reported;
    sawNewer += found > stored ? 1 : 0;
    stored = found;
  }
  // The kills fell before, inside and after stores: some rounds stored.
  EXPECT_GT(sawNewer, 0);
  // A store killed before its rename leaves its temporary file behind; it
  // is never read, and is the user's only (mode 0600 in a 0700 folder).
  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(place.file.parent_path()))
    leftovers += entry.path().filename().string().starts_with("settings.") ? 1 : 0;
  std::printf("200 kills: %d rounds found a newer login, %d temporary files left behind\n",
              sawNewer, leftovers);
}

TEST_F(KilledStore, FirstStoreKilledLeavesNothingOrAWholeLogin) {
  std::mt19937 random(42);
  for (int round = 0; round < 100; ++round) {
    fs::remove_all(place.file.parent_path());
    // The first store also makes the key: killed anywhere in there.
    storeUntilKilled(
        1, std::chrono::microseconds(std::uniform_int_distribution<long>(0, 3000)(random)));
    const LoadOutcome loaded = outcomeOf([&] { return loadLogin(place); });
    ASSERT_EQ(loaded.error, "") << "round " << round;
    if (loaded.host) {
      EXPECT_GE(numberOf(loaded), 1) << "round " << round;
    } else {
      EXPECT_EQ(loaded.user, std::nullopt);
      EXPECT_EQ(loaded.password, std::nullopt);
    }
    // Whatever was left, the next store works and loads back.
    ASSERT_NO_THROW(storeLogin(numbered(999), place)) << "round " << round;
    EXPECT_EQ(numberOf(loadLogin(place)), 999) << "round " << round;
  }
}

}  // namespace
}  // namespace settings::detail
