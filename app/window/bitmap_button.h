#pragma once
// A push button with a picture left of its caption, the pair centred and
// kept `spacing` pixels apart; a second picture stands for the disabled
// state.
#include <QPixmap>
#include <QPushButton>

namespace app {

class BitmapButton : public QPushButton {
  Q_OBJECT
 public:
  BitmapButton(const QString& caption, QWidget* parent);

  void setGlyphs(const QPixmap& enabled, const QPixmap& disabled = QPixmap());
  void setSpacing(int pixels) { spacing_ = pixels; }
  int spacing() const { return spacing_; }
  // The picture shown in the current state.
  const QPixmap& currentGlyph() const;
  // Width the picture and the caption need side by side.
  int contentWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap enabledGlyph_;
  QPixmap disabledGlyph_;
  int spacing_ = 4;
};

}  // namespace app
