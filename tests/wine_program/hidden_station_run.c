// Runs a program on a window station of its own that no screen shows, as
// Windows runs a task set to run "whether the user is logged on or not", and
// exits with the program's status (255 when it could not be run, 254 when
// it did not end within a minute).
//   hidden_station_run.exe PROGRAM [ARGS...]
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

// The command line after this program's own name.
static wchar_t* rest_of_command_line(void) {
  wchar_t* p = GetCommandLineW();
  if (*p == L'"') {
    p = wcschr(p + 1, L'"');
    p = p ? p + 1 : p + wcslen(p);
  } else {
    while (*p && *p != L' ' && *p != L'\t') ++p;
  }
  while (*p == L' ' || *p == L'\t') ++p;
  return p;
}

int wmain(void) {
  HWINSTA shown = GetProcessWindowStation();
  HWINSTA hidden = CreateWindowStationW(L"OstrelHidden", 0, WINSTA_ALL_ACCESS, NULL);
  if (!hidden || !SetProcessWindowStation(hidden)) {
    fprintf(stderr, "no window station: %lu\n", GetLastError());
    return 255;
  }
  HDESK desktop = CreateDesktopW(L"Default", NULL, NULL, 0, GENERIC_ALL, NULL);
  SetProcessWindowStation(shown);
  if (!desktop) {
    fprintf(stderr, "no desktop: %lu\n", GetLastError());
    return 255;
  }
  STARTUPINFOW startup = {.cb = sizeof startup, .lpDesktop = L"OstrelHidden\\Default"};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  if (!CreateProcessW(NULL, rest_of_command_line(), NULL, NULL, TRUE, 0, NULL, NULL, &startup,
                      &process)) {
    fprintf(stderr, "cannot start: %lu\n", GetLastError());
    return 255;
  }
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 254);
    return 254;
  }
  DWORD status = 255;
  GetExitCodeProcess(process.hProcess, &status);
  return (int)status;
}
