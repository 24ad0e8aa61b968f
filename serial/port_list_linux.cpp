#include <filesystem>
#include <system_error>

#include "serial/port_list.h"
#include "serial/port_list_linux.h"
#include "serial/port_names.h"

namespace serial {

namespace fs = std::filesystem;

std::vector<std::string> listSerialPortsIn(const std::string& ttyClassDir) {
  // The kernel lists every terminal here, virtual ones too; only a terminal
  // with hardware (a UART, a USB adapter, a modem's ACM interface) has a
  // "device" link.
  std::vector<std::string> ports;
  std::error_code error;
  fs::directory_iterator entry(ttyClassDir, error);
  if (error) return ports;
  for (const fs::directory_iterator end; entry != end;) {
    std::error_code ignored;
    if (fs::exists(entry->path() / "device", ignored))
      ports.push_back(entry->path().filename().string());
    entry.increment(error);
    if (error) return {};  // a half-read folder would show a misleading list
  }
  sortPortNames(ports);
  return ports;
}

std::vector<std::string> listSerialPorts() { return listSerialPortsIn("/sys/class/tty"); }

}  // namespace serial
