#include <windows.h>

#include "serial/serial_device.h"

namespace serial::device {

std::string pathFor(const std::string& portName) {
  // "\\.\" reaches COM10 and above too, which the plain name does not.
  if (portName.rfind("\\\\", 0) == 0) return portName;
  return "\\\\.\\" + portName;
}

long lastError() { return static_cast<long>(GetLastError()); }

long openFailureCode(const std::string& path, bool /*refusedInUse*/, long lastError) {
  // Opened as the port library opens it: exclusively, for overlapped I/O.
  const HANDLE probe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return static_cast<long>(GetLastError());
  CloseHandle(probe);
  return lastError != 0 ? lastError : static_cast<long>(ERROR_GEN_FAILURE);
}

std::string describe(long code) { return "(win error code: " + std::to_string(code) + ")"; }

}  // namespace serial::device
