// Preloaded into the program (LD_PRELOAD): a file system that stops
// answering. A flush of a file under $OSTREL_STUCK_UNDER never returns, as
// on a hung network share; every other flush goes to the system's.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool under(int fd, const char* folder) {
  if (folder == nullptr || *folder == '\0') return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  return std::strncmp(path, folder, std::strlen(folder)) == 0;
}

// Signals are handled meanwhile; only one whose default is to end the
// process ends the wait.
[[noreturn]] void hang() {
  for (;;) ::pause();
}

template <class Call>
Call next(const char* name) {
  return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  if (under(fd, std::getenv("OSTREL_STUCK_UNDER"))) hang();
  static const auto real = next<int (*)(int)>("fsync");
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  if (under(fd, std::getenv("OSTREL_STUCK_UNDER"))) hang();
  static const auto real = next<int (*)(int)>("fdatasync");
  return real(fd);
}
