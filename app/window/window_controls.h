#pragma once
// The main window's controls at their designed places, built group by group:
// the actions, the login, the folded USB panel.
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace app {

class BitmapButton;

// Each control's parent is its group, and each group's the window: the
// window owns them all.
struct WindowControls {
  QGroupBox* actionGroup;  // " CDMA modem "
  QPushButton* usbToggle;
  BitmapButton* restartButton;
  BitmapButton* stopButton;
  QGroupBox* loginGroup;  // " Ostrel přihlášení "
  QLineEdit* hostitel;
  QLineEdit* jmeno;
  QLineEdit* heslo;
  BitmapButton* connectButton;
  QGroupBox* usbPanel;  // " USB "
  QLabel* portLabel;
  QComboBox* portPicker;
  BitmapButton* portOpenButton;
  BitmapButton* portCloseButton;
};

// The window's title, icon, font, background and designed size; set before
// its controls are built, whose labels size themselves by that font.
void setDesignedLook(QWidget& window);

// The controls in `window`, group by group, in their tab order and with the
// focus on the first field. What they do is the window's to connect.
WindowControls buildWindowControls(QWidget& window);

}  // namespace app
