// Prints the outer and the inner size of the top-level window with the
// given caption, as Windows reports them (GetWindowRect, GetClientRect):
// "OUTER_WIDTH OUTER_HEIGHT CLIENT_WIDTH CLIENT_HEIGHT"; exits with 1 when
// there is no such window.
//   window_size.exe CAPTION
#include <stdio.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: window_size.exe CAPTION\n");
    return 2;
  }
  HWND window = FindWindowW(NULL, argv[1]);
  RECT outer, client;
  if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &client)) {
    fprintf(stderr, "no window: %lu\n", GetLastError());
    return 1;
  }
  printf("%ld %ld %ld %ld\n", outer.right - outer.left, outer.bottom - outer.top,
         client.right - client.left, client.bottom - client.top);
  return 0;
}
