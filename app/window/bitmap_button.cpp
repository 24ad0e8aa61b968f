/*
 * Paints a push button in layers: the style's bevel, then picture and caption as one centred
 * block, then the focus frame. contentWidth measures the block and paintEvent lays it out, so both
 * must count picture, spacing and caption alike. Both take the picture from currentGlyph, which
 * follows the enabled state.
 */
#include "app/window/bitmap_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace app {

namespace {

QString withoutMnemonic(QString text) {
  // Doubled ampersands are set aside first, or the removal would take them too: "&A && B" is
  // measured as "A & B".
  text.replace(QLatin1String("&&"), QLatin1String("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

}  // namespace

BitmapButton::BitmapButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {}

void BitmapButton::setGlyphs(const QPixmap& enabled, const QPixmap& disabled) {
  enabledGlyph_ = enabled;
  disabledGlyph_ = disabled;
  update();
}

const QPixmap& BitmapButton::currentGlyph() const {
  // Without a disabled picture the enabled one stays in use.
  return !isEnabled() && !disabledGlyph_.isNull() ? disabledGlyph_ : enabledGlyph_;
}

int BitmapButton::contentWidth() const {
  const int glyph = currentGlyph().isNull() ? 0 : currentGlyph().width() + spacing_;
  return glyph + fontMetrics().horizontalAdvance(withoutMnemonic(text()));
}

void BitmapButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  const QPixmap& glyph = currentGlyph();
  const int shift = isDown() ? 1 : 0;
  // Width 113, picture 16, spacing 8 and caption 60 make a content of 84: x is 14 and the caption
  // starts at 38. A pressed button moves both by one pixel.
  int x = (width() - contentWidth()) / 2 + shift;
  if (!glyph.isNull()) {
    painter.drawPixmap(x, (height() - glyph.height()) / 2 + shift, glyph);
    x += glyph.width() + spacing_;
  }
  const QRect textRect(x, shift, width() - x, height());
  style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                        palette(), isEnabled(), text(), QPalette::ButtonText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(4, 4, -4, -4);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace app
