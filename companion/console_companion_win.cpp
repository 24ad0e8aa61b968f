// Ostrel_CDMA.com: the program's console companion. cmd and PowerShell find
// Ostrel_CDMA.com before Ostrel_CDMA.exe, and a console program is waited
// for, so typing "Ostrel_CDMA pripoj" at a prompt runs the GUI program
// beside it with the same parameters, its output on this console (the
// same handles, so stdout and stderr keep their order) and its exit status
// as ours. A run with parameters is told that the user chose the console:
// it reports there instead of in boxes, even on a visible desktop.
#include <windows.h>

#include <cstdio>
#include <string>

#include "companion/command_tail.h"
#include "companion/console_choice.h"
#include "ostrel_version.h"
#include "platform/own_path_win.h"
#include "platform/text_win.h"

namespace {

// The program inherits our standard handles as they are: the console, or
// wherever the user redirected them.
void handOn(DWORD which, HANDLE& slot) {
  slot = GetStdHandle(which);
  if (slot != nullptr && slot != INVALID_HANDLE_VALUE) {
    SetHandleInformation(slot, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
}

int fail(const wchar_t* what, const std::wstring& program) {
  const DWORD error = GetLastError();
  const std::wstring self = platform::toWide(ostrel::kProgramName) + L".com";
  std::fwprintf(stderr, L"%ls: %ls %ls (system error %lu)\n", self.c_str(), what, program.c_str(),
                error);
  return 1;  // the program's own "another error"
}

}  // namespace

int wmain() {
  const std::wstring program = companion::programBeside(platform::ownPath());
  const std::wstring tail = companion::commandTail(GetCommandLineW());
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!tail.empty()) {
    commandLine += L" " + tail;
    // Without parameters the user asked for the window: it shows as usual.
    SetEnvironmentVariableW(companion::kConsoleChosenVariable, L"1");
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  handOn(STD_INPUT_HANDLE, startup.hStdInput);
  handOn(STD_OUTPUT_HANDLE, startup.hStdOutput);
  handOn(STD_ERROR_HANDLE, startup.hStdError);

  // Ctrl+C or a closed console ends us; the job then ends the program too,
  // so no run is left behind that nobody waits for.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &process)) {
    return fail(L"cannot start", program);
  }
  if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  if (!GetExitCodeProcess(process.hProcess, &status)) return fail(L"lost", program);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
