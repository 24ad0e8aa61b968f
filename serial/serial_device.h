#pragma once
// The few system calls the modem link makes beside QSerialPort: naming the
// device and learning why an open failed. No Qt here, so each platform's file
// builds on its own.
#include <string>

namespace serial::device {

// "ttyUSB0" -> "/dev/ttyUSB0", "COM3" -> "\\.\COM3"; a path is kept as given.
std::string pathFor(const std::string& portName);

// The error code the system left from the call that has just failed.
long lastError();

// The system's error code for the failed open of `path`, learnt by asking the
// system to open the device once more (and closing it again at once). When
// the system does open it, the refusal was the port library's own:
// `refusedInUse` (another program holds the device's lock) gives the code of
// a busy device, otherwise `lastError` is kept.
long openFailureCode(const std::string& path, bool refusedInUse, long lastError);

// The error's part of a message, in parentheses:
// "(error code: 2, No such file or directory)" or "(win error code: 2)".
std::string describe(long code);

}  // namespace serial::device
