#include "serial/port_list_linux.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "serial/port_list.h"
#include "serial/port_names.h"

namespace serial {

namespace fs = std::filesystem;

namespace {

// The kernel's names for the UARTs of the 8250 family and their kin; the
// driver registers ttyS0 ... ttySn at boot, most of them placeholders.
bool isUartSlot(const std::string& name) {
  if (name.size() <= 4 || name.compare(0, 4, "ttyS") != 0) return false;
  return name.find_first_not_of("0123456789", 4) == std::string::npos;
}

std::optional<int> typeFromTree(const fs::path& entry) {
  std::ifstream file(entry / "type");
  int type = 0;
  if (file >> type) return type;
  return std::nullopt;
}

bool hasUart(const fs::path& entry, const std::string& name, const UartTypeQuery& uartType) {
  std::optional<int> type = typeFromTree(entry);
  if (!type) type = uartType(name);
  return type && *type != PORT_UNKNOWN;
}

bool isUsbModem(const std::string& name) {
  return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

// TIOCGSERIAL on /dev/`name`.
std::optional<int> uartTypeOfDevice(const std::string& name) {
  // Without waiting for a carrier and without becoming our terminal.
  const int fd = ::open(("/dev/" + name).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  serial_struct info{};
  const int asked = ::ioctl(fd, TIOCGSERIAL, &info);
  ::close(fd);
  if (asked != 0) return std::nullopt;
  return info.type;
}

}  // namespace

std::vector<std::string> listSerialPortsIn(const std::string& ttyClassDir,
                                           const UartTypeQuery& uartType) {
  // The kernel lists every terminal here, virtual ones too; only a terminal
  // with hardware (a UART, a USB adapter, a modem's ACM interface) has a
  // "device" link.
  std::vector<std::string> ports;
  std::error_code error;
  fs::directory_iterator entry(ttyClassDir, error);
  if (error) return ports;
  for (const fs::directory_iterator end; entry != end;) {
    std::error_code ignored;
    const std::string name = entry->path().filename().string();
    if (fs::exists(entry->path() / "device", ignored) &&
        (!isUartSlot(name) || hasUart(entry->path(), name, uartType)))
      ports.push_back(name);
    entry.increment(error);
    if (error) return {};  // a half-read folder would show a misleading list
  }
  sortPortNames(ports);
  return ports;
}

std::vector<std::string> listSerialPorts() {
  return listSerialPortsIn("/sys/class/tty", uartTypeOfDevice);
}

std::string preselectedPort(const std::vector<std::string>& ports) {
  // A modem plugged in by USB is what the panel is for; a built-in serial
  // line comes after it.
  for (const std::string& port : ports)
    if (isUsbModem(port)) return port;
  return defaultPort(ports);
}

}  // namespace serial
