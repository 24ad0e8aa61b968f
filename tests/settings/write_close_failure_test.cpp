// close() can be the first call to report that the written bytes never
// reached the disk (EIO from NFS, a full disk on some file systems), after
// every write() and even the flush succeeded: such a file was not written.
// The writer must fail, the file it replaces must stay as it was, and no
// new name may be left behind.
//
// Linked with close() wrapped (-Wl,--wrap, as the write order is recorded
// in durable_write_order_test.cpp): while `failingCloses` is set, closing a
// regular file open for writing closes it and then says EIO.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "settings/settings.h"
#include "settings/settings_unix.h"
#include "settings_temp_folder.h"
#include "transcript/transcript_writer.h"

namespace {

bool failingCloses = false;
int failedCloses = 0;

}  // namespace

extern "C" {
int __real_close(int fd);

int __wrap_close(int fd) {
  bool fail = false;
  if (failingCloses) {
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    fail = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && ::fstat(fd, &st) == 0 &&
           S_ISREG(st.st_mode);
  }
  const int result = __real_close(fd);
  if (!fail || result != 0) return result;
  ++failedCloses;
  errno = EIO;  // Linux has closed the descriptor all the same
  return -1;
}
}

namespace {

namespace fs = std::filesystem;
using settings::testing_support::namesIn;
using settings::testing_support::readFile;
using settings::testing_support::TempFolder;

struct CloseFailureCase {
  const char* what;
  // Writes what the store held before, with closes that succeed.
  std::function<void(const fs::path& root)> before;
  // The write whose closes fail; it must throw.
  std::function<void(const fs::path& root)> write;
  // The folder it writes in.
  std::function<fs::path(const fs::path& root)> folder;
};

void PrintTo(const CloseFailureCase& c, std::ostream* os) { *os << c.what; }

settings::detail::SettingsPlace placeIn(const fs::path& root) {
  return {root / "Ostrel_CDMA" / "settings", {root / "Ostrel_CDMA" / "key", {}}};
}

void storeIn(const fs::path& root, const std::string& host) {
  settings::detail::storeLogin({host, "u", "p"}, placeIn(root));
}

void transcriptIn(const fs::path& root) {
  transcript::writeTranscript("login: ", {(root / "program").string() + "/", ""},
                              "21.12.2009 14:05:33");
}

class FailedClose : public testing::TestWithParam<CloseFailureCase> {
 protected:
  void TearDown() override {
    failingCloses = false;
    failedCloses = 0;
  }
  TempFolder temp;
};

// Every file in `folder` with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : namesIn(folder)) files[name] = readFile(folder / name);
  return files;
}

TEST_P(FailedClose, FailsTheWriteAndKeepsWhatWasThere) {
  const CloseFailureCase& c = GetParam();
  c.before(temp.path());
  const fs::path folder = c.folder(temp.path());
  const auto before = filesIn(folder);

  failingCloses = true;
  EXPECT_ANY_THROW(c.write(temp.path()));
  failingCloses = false;
  ASSERT_GT(failedCloses, 0) << "no written file was closed";
  EXPECT_EQ(filesIn(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FailedClose,
    testing::Values(
        CloseFailureCase{"first_store", [](const fs::path&) {},
                         [](const fs::path& root) { storeIn(root, "new"); },
                         [](const fs::path& root) { return root / "Ostrel_CDMA"; }},
        CloseFailureCase{"later_store", [](const fs::path& root) { storeIn(root, "old"); },
                         [](const fs::path& root) { storeIn(root, "new"); },
                         [](const fs::path& root) { return root / "Ostrel_CDMA"; }},
        CloseFailureCase{"transcript",
                         [](const fs::path& root) { fs::create_directories(root / "program"); },
                         transcriptIn, [](const fs::path& root) { return root / "program"; }}),
    [](const testing::TestParamInfo<CloseFailureCase>& test) {
      return std::string(test.param.what);
    });

// The message says why, as the close's error box shows it.
TEST(FailedCloseMessage, NamesTheFileAndTheSystemsReason) {
  TempFolder temp;
  storeIn(temp.path(), "old");
  failingCloses = true;
  std::string message;
  try {
    storeIn(temp.path(), "new");
  } catch (const settings::SettingsError& e) {
    message = e.what();
  }
  failingCloses = false;
  failedCloses = 0;
  EXPECT_NE(message.find((temp.path() / "Ostrel_CDMA" / "settings").string()), std::string::npos)
      << message;
  EXPECT_NE(message.find(std::system_category().message(EIO)), std::string::npos) << message;
}

}  // namespace
