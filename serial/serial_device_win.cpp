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

long writeWithin(std::intptr_t handle, const char* data, std::size_t size, int timeLimitMs) {
  const HANDLE port = reinterpret_cast<HANDLE>(handle);
  OVERLAPPED pending{};
  pending.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!pending.hEvent) return static_cast<long>(GetLastError());
  long result = 0;
  DWORD written = 0;
  if (!WriteFile(port, data, static_cast<DWORD>(size), nullptr, &pending)) {
    const DWORD started = GetLastError();
    if (started != ERROR_IO_PENDING) {
      result = static_cast<long>(started);
    } else {
      if (WaitForSingleObject(pending.hEvent, static_cast<DWORD>(timeLimitMs)) != WAIT_OBJECT_0)
        CancelIoEx(port, &pending);  // only this write; the port's reads go on
      if (!GetOverlappedResult(port, &pending, &written, TRUE)) {
        const DWORD finished = GetLastError();
        if (finished != ERROR_OPERATION_ABORTED) result = static_cast<long>(finished);
      }
    }
  }
  CloseHandle(pending.hEvent);
  return result;
}

}  // namespace serial::device
