#include <windows.h>

#include <QWidget>
#include <QtMath>

#include "app/window/window_frame.h"

namespace app {

// The window's rectangle as Windows keeps it, the one a program's width
// sets (on Windows 10 with its invisible resize borders), less the client
// area. Qt's own frame leaves those borders out, and under Wine it is none.
int frameWidth(const QWidget& window) {
  if (window.windowHandle() == nullptr) return 0;
  const auto handle = reinterpret_cast<HWND>(window.winId());
  RECT outer;
  RECT client;
  if (!GetWindowRect(handle, &outer) || !GetClientRect(handle, &client)) return 0;
  const long pixels = (outer.right - outer.left) - (client.right - client.left);
  // Windows counts device pixels, the widget its own.
  return qRound(static_cast<qreal>(pixels) / window.devicePixelRatioF());
}

}  // namespace app
