#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

}  // namespace serial::device
