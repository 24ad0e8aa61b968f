// The process's own ioctl, found before the C library's (the test program
// exports it), notes the modem-line requests and passes every call on.
#include "line_requests.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdarg>
#include <mutex>
#include <string>
#include <utility>

namespace line_requests {
namespace {

struct Noted {
  std::string path;
  Request made;
};

// Built on first use, so that an ioctl made while other globals are still being constructed finds
// it ready.
std::mutex& notedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<Noted>& noted() {
  static std::vector<Noted> all;
  return all;
}

// Gives the resolved name, so callers must ask for the device itself and not for a symbolic link
// to it. Empty if the descriptor cannot be resolved.
std::string pathOf(int fd) {
  char target[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
  return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

void note(int fd, unsigned long request, const void* argument) {
  // Returns before the argument is read, since other requests may carry something other than a
  // pointer to int.
  if (request != TIOCMBIS && request != TIOCMBIC && request != TIOCMSET) return;
  const int bits = argument ? *static_cast<const int*>(argument) : 0;
  const std::lock_guard lock(notedMutex());
  noted().push_back({pathOf(fd), {request, bits}});
}

}  // namespace

std::vector<Request> madeOn(const std::string& path) {
  const std::lock_guard lock(notedMutex());
  std::vector<Request> made;
  for (const Noted& each : noted())
    if (each.path == path) made.push_back(each.made);
  return made;
}

// Replays the requests in order. TIOCMSET sets all bits at once, so a bit it lacks becomes
// inactive; the other two leave unnamed bits alone.
std::string lastAskedState(const std::string& path, int bit) {
  std::string state = "never set";
  for (const Request& made : madeOn(path)) {
    if (made.request == TIOCMSET) state = (made.bits & bit) ? "active" : "inactive";
    if (made.request == TIOCMBIS && (made.bits & bit)) state = "active";
    if (made.request == TIOCMBIC && (made.bits & bit)) state = "inactive";
  }
  return state;
}

}  // namespace line_requests

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
  using Ioctl = int (*)(int, unsigned long, ...);
  // RTLD_NEXT skips this definition; a plain call to ioctl here would recurse.
  static const auto system = reinterpret_cast<Ioctl>(::dlsym(RTLD_NEXT, "ioctl"));
  va_list arguments;
  va_start(arguments, request);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  line_requests::note(fd, request, argument);
  return system(fd, request, argument);
}
