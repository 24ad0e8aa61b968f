#pragma once
// Other local users for the tests that need them: user ids that no account
// has (throw-away users: nothing to create or remove, they own only what the
// test gives them), and a child process that runs as one of them. Only root
// can do that; such tests skip otherwise.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

inline bool runningAsRoot() { return ::geteuid() == 0; }

// The `nth` (from 0) user id from 61000 on that no account has.
inline uid_t unusedUid(int nth) {
  int found = 0;
  for (uid_t uid = 61000; uid < 65000; ++uid)
    if (::getpwuid(uid) == nullptr && found++ == nth) return uid;
  return static_cast<uid_t>(-1);
}

// Runs `body` in a child process as user and group `uid`, ended by SIGALRM
// after `seconds`. Returns its exit status, or 128 + the signal that ended it
// (142 for the time bound), 125 when the switch failed.
inline int runAs(uid_t uid, const std::function<int()>& body, unsigned seconds = 10) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      ::_exit(125);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return 125;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testing_support
