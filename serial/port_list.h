#pragma once
// The serial ports the system registers, for the port picker.
#include <string>
#include <vector>

namespace serial {

// Sorted as text without regard to case ("COM10" before "COM2").
std::vector<std::string> listSerialPorts();

// What the picker shows first: "COM1" when listed, else the first entry,
// else an empty text.
std::string defaultPort(const std::vector<std::string>& ports);

// What the picker shows first on this system: on Linux the first USB modem
// (ttyUSB*, ttyACM*) when one is listed, else defaultPort; on Windows
// defaultPort.
std::string preselectedPort(const std::vector<std::string>& ports);

}  // namespace serial
