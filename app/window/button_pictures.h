#pragma once
// The buttons' small 16-colour pictures, drawn here rather than shipped.
#include <QPixmap>

namespace app {

// 35 x 14: two plug halves joined (connect) or pulled apart (disconnect).
QPixmap plugPicture(bool joined);

// 32 x 16: two 16 x 16 images side by side, the first for the enabled
// button, the second (greyed) for the disabled one.
QPixmap restartPictures();  // a green circular arrow
QPixmap stopPictures();     // a red stop square

// One of the two images of such a strip.
QPixmap stripImage(const QPixmap& strip, int index);

}  // namespace app
