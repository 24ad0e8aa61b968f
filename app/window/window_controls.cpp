#include "app/window/window_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "app/login_then_run.h"
#include "app/window/bitmap_button.h"
#include "app/window/button_pictures.h"
#include "app/window/port_picker.h"
#include "app/window/program_icon.h"

namespace app {

namespace {

QFont designedFont() {
  // MS Sans Serif 8 pt where Windows has it; faces of like size elsewhere.
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                    QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(11);
  return font;
}

// Labels size themselves to their text, as on the designer's desktop: a
// wider fallback font grows them to the left, so their right edge stays.
QLabel* label(QWidget* parent, const QString& text, const QRect& place) {
  auto* caption = new QLabel(text, parent);
  const int width = std::max(place.width(), caption->fontMetrics().horizontalAdvance(text) + 1);
  caption->setGeometry(place.right() + 1 - width, place.y(), width, place.height());
  return caption;
}

// An edit with its label on the left, 13 pixels high and centred beside it.
QLineEdit* labelledEdit(QWidget* parent, const QString& caption, int labelWidth,
                        const QString& text, const QRect& place) {
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(place);
  label(parent, caption,
        {place.x() - labelWidth - 3, place.y() + (place.height() - 13) / 2, labelWidth, 13})
      ->setBuddy(edit);
  return edit;
}

BitmapButton* bitmapButton(QWidget* parent, const QString& caption, const QRect& place,
                           int spacing) {
  auto* button = new BitmapButton(caption, parent);
  button->setGeometry(place);
  button->setSpacing(spacing);
  return button;
}

QGroupBox* group(QWidget& window, const QString& title, const QRect& place) {
  auto* box = new QGroupBox(title, &window);
  box->setGeometry(place);
  return box;
}

// The USB panel's toggle and the two actions, off until the router is ready.
void buildActionGroup(QWidget& window, WindowControls& controls) {
  QGroupBox* box = group(window, QStringLiteral(" CDMA modem "), {2, 2, 129, 116});
  controls.actionGroup = box;
  controls.usbToggle = new QPushButton(QStringLiteral(">>"), box);
  controls.usbToggle->setGeometry(104, 9, 21, 17);
  QFont bold = controls.usbToggle->font();
  bold.setBold(true);
  controls.usbToggle->setFont(bold);
  controls.restartButton =
      bitmapButton(box, QStringLiteral("&Připojit / restart"), {8, 48, 113, 25}, 8);
  const QPixmap restart = restartPictures();
  controls.restartButton->setGlyphs(stripImage(restart, 0), stripImage(restart, 1));
  controls.restartButton->setEnabled(false);
  controls.stopButton = bitmapButton(box, QStringLiteral("&Odpojit"), {8, 80, 113, 25}, 16);
  const QPixmap stop = stopPictures();
  controls.stopButton->setGlyphs(stripImage(stop, 0), stripImage(stop, 1));
  controls.stopButton->setEnabled(false);
}

// The router's address, user name and password, and the button that
// connects with them; a first run's values until a stored login is loaded.
void buildLoginGroup(QWidget& window, WindowControls& controls) {
  QGroupBox* box = group(window, QStringLiteral(" Ostrel přihlášení "), {135, 2, 128, 116});
  controls.loginGroup = box;
  controls.hostitel = labelledEdit(box, QStringLiteral("IP: "), 16,
                                   QString::fromLatin1(kFirstRunHost), {24, 16, 97, 21});
  controls.jmeno = labelledEdit(box, QStringLiteral("Jméno: "), 37,
                                QString::fromLatin1(kFirstRunUser), {48, 38, 73, 21});
  controls.heslo = labelledEdit(box, QStringLiteral("Heslo: "), 33, QString(), {48, 60, 73, 21});
  controls.heslo->setEchoMode(QLineEdit::Password);
  controls.connectButton = bitmapButton(box, QStringLiteral("&Spojit"), {9, 83, 111, 25}, 12);
  controls.connectButton->setGlyphs(plugPicture(true));
}

// The modem's serial port, its picker empty until the window lists the ports.
void buildUsbPanel(QWidget& window, WindowControls& controls) {
  QGroupBox* box = group(window, QStringLiteral(" USB "), {267, 2, 126, 116});
  controls.usbPanel = box;
  controls.portLabel = label(box, QStringLiteral("Port:"), {8, 20, 22, 13});
  controls.portLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  controls.portPicker = new PortPicker(box);
  controls.portPicker->setGeometry(32, 16, 65, 21);
  controls.portOpenButton = bitmapButton(box, QStringLiteral("Spo&jit"), {9, 43, 104, 25}, 12);
  controls.portOpenButton->setGlyphs(plugPicture(true));
  controls.portCloseButton = bitmapButton(box, QStringLiteral("Odpoj&it"), {9, 75, 104, 25}, 12);
  controls.portCloseButton->setGlyphs(plugPicture(false));
}

// The login first, then the port, then the actions; the toggle last.
void orderTabs(const WindowControls& controls) {
  QWidget* const order[] = {controls.hostitel,        controls.jmeno,
                            controls.heslo,           controls.connectButton,
                            controls.portPicker,      controls.portOpenButton,
                            controls.portCloseButton, controls.restartButton,
                            controls.stopButton,      controls.usbToggle};
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  controls.hostitel->setFocus();
}

}  // namespace

void setDesignedLook(QWidget& window) {
  window.setWindowTitle(QStringLiteral("Ostrel CDMA modem"));
  window.setWindowIcon(programIcon());
  window.setFont(designedFont());
  window.setAutoFillBackground(true);
  window.setBackgroundRole(QPalette::Button);
  // The designed outer 405 x 153 less a standard caption and frame; the
  // width becomes the outer one once the platform reports the frame.
  window.resize(405, 122);
}

WindowControls buildWindowControls(QWidget& window) {
  WindowControls controls{};
  buildActionGroup(window, controls);
  buildLoginGroup(window, controls);
  buildUsbPanel(window, controls);
  orderTabs(controls);
  return controls;
}

}  // namespace app
