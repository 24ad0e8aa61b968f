#pragma once
// The "Port:" box: as narrow as designed, so a long name is cut in the box
// itself; its list opens as wide as the longest name needs, in every style
// and font.
#include <QComboBox>

namespace app {

class PortPicker : public QComboBox {
  Q_OBJECT
 public:
  explicit PortPicker(QWidget* parent);

  void showPopup() override;

 private:
  int listWidth() const;
};

}  // namespace app
