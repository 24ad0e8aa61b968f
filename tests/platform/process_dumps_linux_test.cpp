// Non-dumpable is a property of the whole process: checked in a child of
// its own, so the rest of the tests run as before.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/process_dumps.h"

namespace {

// The "Dumpable:" field of /proc/self/status, or -1 where the kernel shows
// none (some sandboxes' kernels do not).
int dumpableInStatus() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Dumpable:", 0) == 0) return std::stoi(line.substr(9));
  }
  return -1;
}

TEST(ProcessDumps, TheProcessBecomesNonDumpable) {
  ASSERT_EQ(::prctl(PR_GET_DUMPABLE), 1) << "the test itself should start dumpable";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Bit 0: the call failed, bit 1: PR_GET_DUMPABLE, bit 2: the status file.
    int faults = 0;
    if (!platform::keepOutOfMemoryDumps()) faults |= 1;
    if (::prctl(PR_GET_DUMPABLE) != 0) faults |= 2;
    const int shown = dumpableInStatus();
    if (shown != -1 && shown != 0) faults |= 4;
    ::_exit(faults);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "faults (1 call, 2 PR_GET_DUMPABLE, 4 /proc/self/status)";
}

}  // namespace
