#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "serial/serial_device.h"

namespace serial::device {

std::string pathFor(const std::string& portName) {
  if (portName.find('/') != std::string::npos) return portName;
  return "/dev/" + portName;
}

long lastError() { return errno; }

long openFailureCode(const std::string& path, bool refusedInUse, long lastError) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;  // missing, no permission, or exclusive to another program
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  if (!terminal) return ENOTTY;
  // QSerialPort refuses a port whose lock file another program holds, even
  // where the system itself would let us in (root ignores TIOCEXCL).
  if (refusedInUse) return EBUSY;
  return lastError != 0 ? lastError : EIO;
}

std::string describe(long code) {
  return "(error code: " + std::to_string(code) + ", " + std::strerror(static_cast<int>(code)) +
         ")";
}

long writeWithin(std::intptr_t handle, const char* data, std::size_t size, int timeLimitMs) {
  using Clock = std::chrono::steady_clock;
  const int fd = static_cast<int>(handle);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written > 0) {
      data += written;
      size -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // The port is opened non-blocking: wait until the driver has room again.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    pollfd ready{fd, POLLOUT, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled == 0) return 0;  // the time limit: what is written is written
    if (polled < 0 && errno != EINTR) return errno;
    if (polled > 0 && (ready.revents & POLLNVAL)) return EBADF;
    // POLLERR/POLLHUP: the next write reports the line's error.
  }
  return 0;
}

}  // namespace serial::device
