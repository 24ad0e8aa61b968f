// The transcript in a folder that other users can write (a shared program
// folder): what another user plants at the names a close will use, links
// and FIFOs, is neither written through nor replaced, and does not stop the
// close. Run as root, acting as two throw-away users.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "read_file.h"
#include "tests/support/other_users.h"
#include "transcript/transcript_name.h"
#include "transcript/transcript_writer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runAs;
using testing_support::unusedUid;
using transcript::testing_support::readFile;

const std::string kDateTime = "21.12.2009 14:05:33";

class TranscriptAmongOtherUsers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::runningAsRoot()) GTEST_SKIP() << "needs root to act as other users";
    victim = unusedUid(0);
    intruder = unusedUid(1);
    std::string pattern = (fs::temp_directory_path() / "ostrel-shared-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    // Anyone may create and remove names in the shared folder (no sticky bit).
    fs::create_directory(shared());
    ASSERT_EQ(::chmod(shared().c_str(), 0777), 0);
    fs::create_directory(home());
    std::ofstream(home() / ".bashrc") << "the victim's own\n";
    ASSERT_EQ(::chown(home().c_str(), victim, victim), 0);
    ASSERT_EQ(::chown((home() / ".bashrc").c_str(), victim, victim), 0);
    ASSERT_EQ(::chmod(home().c_str(), 0700), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }

  fs::path shared() const { return root / "shared"; }
  fs::path home() const { return root / "home"; }
  std::string nameFor(int number) const {
    return transcript::transcriptFileName(shared().string() + "/", kDateTime, number);
  }
  // What the intruder leaves at a name: theirs, as if they had made it.
  void planted(const std::string& name) const {
    ASSERT_EQ(::lchown(name.c_str(), intruder, intruder), 0) << name;
  }

  uid_t victim = 0, intruder = 0;
  fs::path root;
};

TEST_F(TranscriptAmongOtherUsers, PlantedLinksAndFifosAreLeftAloneAndTheCloseTakesAFreeName) {
  const fs::path bashrc = home() / ".bashrc";
  const fs::path notThere = home() / "made-through-a-link";
  ASSERT_EQ(::symlink(bashrc.c_str(), nameFor(1).c_str()), 0);
  planted(nameFor(1));
  ASSERT_EQ(::symlink(notThere.c_str(), nameFor(2).c_str()), 0);  // would be created
  planted(nameFor(2));
  ASSERT_EQ(::mkfifo(nameFor(3).c_str(), 0666), 0);  // an open for writing waits for a reader
  planted(nameFor(3));
  ASSERT_EQ(::symlink("/dev/null", nameFor(4).c_str()), 0);
  planted(nameFor(4));

  const std::string userData = (home() / "data" / "Ostrel_CDMA").string() + "/";
  const int status = runAs(victim, [&] {
    try {
      const auto written = transcript::writeTranscript(
          "router said\r\n", {shared().string() + "/", userData}, kDateTime);
      return written.path == nameFor(5) && !written.fallback ? 0 : 1;
    } catch (const transcript::TranscriptError&) {
      return 2;
    }
  });
  EXPECT_EQ(status, 0) << "1: another name, 2: failed, 142: hung";

  EXPECT_EQ(readFile(bashrc), "the victim's own\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(notThere)));
  EXPECT_EQ(fs::read_symlink(nameFor(1)), bashrc);
  EXPECT_EQ(fs::read_symlink(nameFor(2)), notThere);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(nameFor(3))));
  EXPECT_EQ(fs::read_symlink(nameFor(4)), "/dev/null");
  struct stat st {};
  ASSERT_EQ(::lstat(nameFor(5).c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_uid, victim);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(readFile(nameFor(5)), "router said\r\n");
  // Nothing else left behind, no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared()), fs::directory_iterator()), 5);
}

}  // namespace
