// Tells a window what Windows tells every window at a logoff: first
// WM_QUERYENDSESSION (may the session end?), then WM_ENDSESSION with wParam
// FALSE (another program refused: the session goes on) or TRUE (it ends).
// Prints the window's answer to the question.
//   logoff_messages.exe CAPTION cancelled|ended
// Exit status: 0 both messages answered, 2 no such window, 3 a message not
// answered within 20 s.
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: logoff_messages CAPTION cancelled|ended\n");
    return 2;
  }
  HWND window = FindWindowW(NULL, argv[1]);
  if (!window) {
    fprintf(stderr, "no window \"%ls\"\n", argv[1]);
    return 2;
  }
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000,
                           &answer)) {
    fprintf(stderr, "WM_QUERYENDSESSION not answered: %lu\n", GetLastError());
    return 3;
  }
  printf("may end: %s\n", answer ? "yes" : "no");
  fflush(stdout);
  const WPARAM ends = wcscmp(argv[2], L"ended") == 0;
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(window, WM_ENDSESSION, ends, ENDSESSION_LOGOFF, SMTO_NORMAL, 20000,
                           &ignored)) {
    fprintf(stderr, "WM_ENDSESSION not answered: %lu\n", GetLastError());
    return 3;
  }
  return 0;
}
