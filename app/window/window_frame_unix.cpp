#include <QWidget>
#include <QWindow>

#include "app/window/window_frame.h"

namespace app {

// The frame as it stands now: the widget's own copy of it is brought up to
// date only at its next move or resize.
int frameWidth(const QWidget& window) {
  const QWindow* native = window.windowHandle();
  if (native == nullptr) return 0;
  const QMargins frame = native->frameMargins();
  return frame.left() + frame.right();
}

}  // namespace app
