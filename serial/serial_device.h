#pragma once
// The few system calls the modem link makes beside QSerialPort: naming the
// device, learning why an open failed, and the bounded write of the echo-off
// command. No Qt here, so each platform's file builds on its own.
#include <cstddef>
#include <cstdint>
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

// Writes `size` bytes to the open port `handle` (a file descriptor or a
// HANDLE), waiting at most `timeLimitMs` for the driver to take them; a
// write that runs into the limit ends quietly with fewer bytes written.
// Returns 0, or the error code of a write that failed.
long writeWithin(std::intptr_t handle, const char* data, std::size_t size, int timeLimitMs);

}  // namespace serial::device
