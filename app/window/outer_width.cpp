#include "app/window/outer_width.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "app/window/window_frame.h"

namespace app {

OuterWidth::OuterWidth(QWidget* window) : QObject(window), window_(window) {
  window_->installEventFilter(this);
}

void OuterWidth::set(int outerWidth) {
  outerWidth_ = outerWidth;
  fit();
}

// A window manager frames the window after it is shown, and no event says
// so; the window's exposure on the screen comes after it.
bool OuterWidth::eventFilter(QObject* /*watched*/, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (QWindow* native = window_->windowHandle(); native != nullptr && native != native_) {
        native->installEventFilter(this);
        native_ = native;
      }
      fit();
      break;
    case QEvent::Move:
    case QEvent::Expose:
      fit();
      break;
    default:
      break;
  }
  return false;
}

void OuterWidth::fit() {
  if (outerWidth_ <= 0) return;
  const int width = outerWidth_ - frameWidth(*window_);
  if (width != window_->width()) window_->resize(width, window_->height());
}

}  // namespace app
