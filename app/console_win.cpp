#include "app/console.h"

#include <windows.h>

#include <cstdio>

namespace {

// A handle the starter passed on (redirection to a file, pipe or console).
bool handedOver(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void attachParentConsole() {
  const bool out = handedOver(STD_OUTPUT_HANDLE);
  const bool err = handedOver(STD_ERROR_HANDLE);
  if (out && err) return;
  // Fails when the starter has no console (Explorer, a task without one):
  // then there is nowhere to report to and the streams stay as they are.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  FILE* reopened = nullptr;
  if (!out) freopen_s(&reopened, "CONOUT$", "w", stdout);
  if (!err) {
    freopen_s(&reopened, "CONOUT$", "w", stderr);
    if (reopened) setvbuf(stderr, nullptr, _IONBF, 0);
  }
}
