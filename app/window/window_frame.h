#pragma once
// How much wider than the window itself its frame makes it, as the platform
// reports the frame: 0 while it reports none (no native window yet, no
// window manager).
class QWidget;

namespace app {

int frameWidth(const QWidget& window);

}  // namespace app
