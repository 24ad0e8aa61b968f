#pragma once
// The Linux port lister, with the folder it reads and the question it asks a
// UART's driver as parameters, so that a test can hand it a made-up tree and
// made-up drivers.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace serial {

// The UART type the driver of port `name` reports (TIOCGSERIAL's type, 0 for
// no UART), or nullopt when it cannot be asked.
using UartTypeQuery = std::function<std::optional<int>(const std::string& name)>;

// The entries of `ttyClassDir` (normally /sys/class/tty) that have a device
// behind them, by name, sorted like the picker. A "ttyS" entry is listed only
// when its UART exists: the kernel registers a fixed number of them whether
// there is hardware or not. Its type is read from the entry's "type" file,
// which needs no access to the device, or else asked of `uartType`. Empty
// when the folder cannot be read.
std::vector<std::string> listSerialPortsIn(const std::string& ttyClassDir,
                                           const UartTypeQuery& uartType);

}  // namespace serial
