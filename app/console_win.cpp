#include "app/console.h"

#include <windows.h>

#include <cstdio>

namespace {

// A handle the starter passed on (redirection to a file, pipe or console).
bool handedOver(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

bool isConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

namespace app {

void attachParentConsole() {
  const bool out = handedOver(STD_OUTPUT_HANDLE);
  const bool err = handedOver(STD_ERROR_HANDLE);
  // The console companion hands on its console's own handles: the lines go
  // there in UTF-16 (platform/text_output.h), which needs this process on
  // that console too.
  const bool consoleHandedOver = isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE);
  if (out && err && !consoleHandedOver) return;
  // Fails when the starter has no console (Explorer, a task without one):
  // then there is nowhere to report to and the streams stay as they are.
  // ERROR_ACCESS_DENIED: this process is in a console already; use it.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  FILE* stream = nullptr;
  if (!out) freopen_s(&stream, "CONOUT$", "w", stdout);
  if (!err && freopen_s(&stream, "CONOUT$", "w", stderr) == 0) {
    setvbuf(stderr, nullptr, _IONBF, 0);  // errors show at once, as on a terminal
  }
}

}  // namespace app
