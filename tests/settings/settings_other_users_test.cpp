// A settings folder, settings file or key that another user controls is
// refused, as ssh refuses its own files: another user could otherwise put a
// FIFO (the start hangs), a link to /dev/zero (read for ever), a huge file
// or their own key in place. The refusal names what it refuses.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "load_outcome.h"
#include "settings/settings.h"
#include "settings_temp_folder.h"
#include "tests/support/environment_fixture.h"
#include "tests/support/other_users.h"

namespace settings {
namespace {

namespace fs = std::filesystem;
using testing_support::outcomeOf;
using testing_support::TempFolder;

// Opens the FIFO for writing after a while, which lets a reader stuck in
// its open go on: a load that blocks fails the test instead of hanging it.
class FifoUnblocker {
 public:
  explicit FifoUnblocker(fs::path fifo)
      : thread_([this, fifo = std::move(fifo)] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; })) return;
          const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }) {}
  ~FifoUnblocker() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

class SettingsOfOtherUsers : public EnvironmentFixture {
 protected:
  void SetUp() override {
    set("HOME", (temp.path() / "home").c_str());
    set("XDG_CONFIG_HOME", (temp.path() / "config").c_str());
    storeLogin({"router.lan", "admin", "heslo"});  // the user's own folder, file and key
  }
  fs::path folder() const { return temp.path() / "config" / "Ostrel_CDMA"; }

  TempFolder temp;
};

struct RefusalCase {
  const char* what;
  bool needsRoot;  // another owner can only be given by root
  // Changes the stored settings; returns what the refusal must name.
  std::function<fs::path(const fs::path& folder)> prepare;
  const char* reason;
  bool storeRefused;  // a file of the user's own folder is simply replaced
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

const uid_t kOtherUser = ::testing_support::unusedUid(0);

void chownTo(const fs::path& path, uid_t uid) {
  ASSERT_EQ(::lchown(path.c_str(), uid, uid), 0) << path;
}

class SettingsRefused : public SettingsOfOtherUsers,
                        public testing::WithParamInterface<RefusalCase> {};

TEST_P(SettingsRefused, LoadNamesWhatIsRefusedWithoutWaiting) {
  const RefusalCase& c = GetParam();
  if (c.needsRoot && !::testing_support::runningAsRoot()) GTEST_SKIP() << "needs root";
  const fs::path named = c.prepare(folder());
  const FifoUnblocker unblocker(folder() / "settings");

  const auto started = std::chrono::steady_clock::now();
  const auto loaded = outcomeOf([] { return loadLogin(); });
  const auto took = std::chrono::steady_clock::now() - started;

  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_NE(loaded.error.find(named.string() + " nelze použít: " + c.reason), std::string::npos)
      << loaded.error;
  EXPECT_EQ(loaded.password, std::nullopt);

  bool refused = false;
  try {
    storeLogin({"h", "u", "p"});
  } catch (const SettingsError& e) {
    refused = true;
    EXPECT_NE(std::string(e.what()).find(named.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(refused, c.storeRefused);
}

fs::path makeForeign(const fs::path& folder, const char* name) {
  chownTo(folder / name, kOtherUser);
  return folder / name;
}

// Gives `name` in the folder (the folder itself for "") the mode `mode`.
std::function<fs::path(const fs::path&)> withMode(const char* name, unsigned mode) {
  return [name, mode](const fs::path& folder) {
    const fs::path path = *name ? folder / name : folder;
    fs::permissions(path, static_cast<fs::perms>(mode));
    return path;
  };
}

constexpr const char* kWritableByOthers = "mají k zápisu přístup i jiní uživatelé";

constexpr std::size_t k64KiB = 64 * 1024;

// Pads the stored settings with a comment line to exactly `size` bytes.
fs::path paddedTo(const fs::path& folder, std::size_t size) {
  const fs::path file = folder / "settings";
  std::string text = testing_support::readFile(file);
  EXPECT_LT(text.size() + 2, size);
  text += '#' + std::string(size - text.size() - 2, 'x') + '\n';
  testing_support::writeFile(file, text);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefused,
    testing::Values(
        RefusalCase{"folder_of_another_user", true,
                    [](const fs::path& folder) {
                      chownTo(folder, kOtherUser);
                      return folder;
                    },
                    "patří jinému uživateli", true},
        RefusalCase{"folder_writable_by_others", false, withMode("", 0777), kWritableByOthers,
                    true},
        // Another user's folder, with their settings and key, in place of the user's.
        RefusalCase{"folder_swapped_for_another_users", true,
                    [](const fs::path& folder) {
                      const fs::path theirs = folder.parent_path() / "theirs";
                      fs::rename(folder, theirs);
                      for (const char* name : {"", "settings", "key"})
                        chownTo(theirs / name, kOtherUser);
                      fs::create_directory_symlink(theirs, folder);
                      return folder;
                    },
                    "patří jinému uživateli", true},
        RefusalCase{"settings_of_another_user", true,
                    [](const fs::path& folder) { return makeForeign(folder, "settings"); },
                    "patří jinému uživateli", false},
        RefusalCase{"settings_writable_by_others", false, withMode("settings", 0777),
                    kWritableByOthers, false},
        RefusalCase{"settings_a_fifo", false,
                    [](const fs::path& folder) {
                      fs::remove(folder / "settings");
                      EXPECT_EQ(::mkfifo((folder / "settings").c_str(), 0600), 0);
                      return folder / "settings";
                    },
                    "není to obyčejný soubor", false},
        RefusalCase{"settings_a_link_to_dev_zero", false,
                    [](const fs::path& folder) {
                      fs::remove(folder / "settings");
                      fs::create_symlink("/dev/zero", folder / "settings");
                      return folder / "settings";
                    },
                    "není to obyčejný soubor", false},
        // A gigabyte took seconds and as much memory to read.
        RefusalCase{"settings_of_a_gigabyte", false,
                    [](const fs::path& folder) {
                      fs::resize_file(folder / "settings", std::uintmax_t{1} << 30);  // sparse
                      return folder / "settings";
                    },
                    "je větší než 64 KiB", false},
        RefusalCase{"settings_one_byte_over_64_kib", false,
                    [](const fs::path& folder) { return paddedTo(folder, k64KiB + 1); },
                    "je větší než 64 KiB", false},
        RefusalCase{"key_of_another_user", true,
                    [](const fs::path& folder) { return makeForeign(folder, "key"); },
                    "patří jinému uživateli", true},
        RefusalCase{"key_writable_by_others", false, withMode("key", 0777), kWritableByOthers,
                    true},
        // The user's group alone, or the others alone, may write.
        RefusalCase{"folder_writable_by_group", false, withMode("", 0770), kWritableByOthers, true},
        RefusalCase{"folder_writable_by_others_only", false, withMode("", 0703), kWritableByOthers,
                    true},
        RefusalCase{"settings_writable_by_group", false, withMode("settings", 0620),
                    kWritableByOthers, false},
        RefusalCase{"settings_writable_by_others_only", false, withMode("settings", 0602),
                    kWritableByOthers, false},
        RefusalCase{"key_writable_by_group", false, withMode("key", 0620), kWritableByOthers, true},
        RefusalCase{"key_writable_by_others_only", false, withMode("key", 0602), kWritableByOthers,
                    true}),
    [](const testing::TestParamInfo<RefusalCase>& test) { return std::string(test.param.what); });

TEST_F(SettingsOfOtherUsers, TheUsersOwnFilesBelowTheLimitStillLoad) {
  const auto loaded = outcomeOf([] { return loadLogin(); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.password, "heslo");
}

TEST_F(SettingsOfOtherUsers, ASettingsFileOfExactly64KiBLoads) {
  ASSERT_EQ(fs::file_size(paddedTo(folder(), k64KiB)), k64KiB);
  const auto loaded = outcomeOf([] { return loadLogin(); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.host, "router.lan");
  EXPECT_EQ(loaded.password, "heslo");
}

// Only writing is kept from others: what they may read or enter still loads.
TEST_F(SettingsOfOtherUsers, FilesOthersMayOnlyReadStillLoad) {
  withMode("", 0755)(folder());
  withMode("settings", 0644)(folder());
  const auto loaded = outcomeOf([] { return loadLogin(); });
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.password, "heslo");
}

}  // namespace
}  // namespace settings
