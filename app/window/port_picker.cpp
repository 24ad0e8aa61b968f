#include "app/window/port_picker.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace app {

PortPicker::PortPicker(QWidget* parent) : QComboBox(parent) {}

void PortPicker::showPopup() {
  // Measured at each opening: the names, the font and the style may have
  // changed since the last.
  view()->setMinimumWidth(listWidth());
  QComboBox::showPopup();
}

// The width of a box that would show the longest name whole, as Qt widens a
// list drawn as a menu (Fusion): the room the box keeps for its arrow covers
// the list's frame and margins. A list that scrolls needs its scroll bar's
// width besides.
int PortPicker::listWidth() const {
  int widest = 0;
  for (int i = 0; i < count(); ++i) {
    widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
  }
  QStyleOptionComboBox option;
  initStyleOption(&option);
  int width = style()
                  ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, height()), this)
                  .width();
  const bool menu = style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this);
  if (!menu && count() > maxVisibleItems()) {
    width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view());
  }
  return width;
}

}  // namespace app
