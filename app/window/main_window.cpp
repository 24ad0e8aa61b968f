#include "app/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/messages.h"
#include "app/startup.h"
#include "app/typed_text.h"
#include "app/window/bitmap_button.h"
#include "app/window/button_pictures.h"
#include "app/window/outer_width.h"
#include "app/window/port_picker.h"
#include "app/window/program_icon.h"
#include "serial/port_list.h"
#include "settings/settings.h"
#include "transcript/regional_time.h"
#include "transcript/transcript_at_close.h"

namespace app {

namespace {

std::string toLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

// A field's bytes for the router: those it was set from while it shows them,
// else its text by the rule parameters follow too; nothing when that rule
// cannot carry it (never "?" in its place).
std::optional<QByteArray> sentBytes(const QLineEdit* field, const QByteArray& bytes,
                                    const QString& shown) {
  if (field->text() == shown) return bytes;
  return app::typedBytes(field->text());
}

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

app::BitmapButton* bitmapButton(QWidget* parent, const QString& caption, const QRect& place,
                                int spacing) {
  auto* button = new app::BitmapButton(caption, parent);
  button->setGeometry(place);
  button->setSpacing(spacing);
  return button;
}

}  // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : transcriptFolders_(options.transcriptFolders),
      telnetClient_(this),
      routerControl_(*this, telnetClient_),
      modemLink_(this) {
  routerControl_.setPort(options.routerPort);
  routerControl_.setWaitLimit(options.waitLimit);
  buildControls();
  const std::vector<std::string> ports =
      options.listPorts ? options.listPorts() : serial::listSerialPorts();
  // The port list speaks UTF-8 on every system.
  for (const std::string& port : ports) portPicker_->addItem(QString::fromStdString(port));
  portPicker_->setCurrentIndex(
      portPicker_->findText(QString::fromStdString(serial::preselectedPort(ports))));
  runCreationSequence(options);
}

MainWindow::~MainWindow() = default;

MainWindow::Controls MainWindow::controls() const {
  return {actionGroup_, usbToggle_,  restartButton_,  stopButton_,     loginGroup_,
          hostitel_,    jmeno_,      heslo_,          connectButton_,  usbPanel_,
          portLabel_,   portPicker_, portOpenButton_, portCloseButton_};
}

void MainWindow::buildControls() {
  setWindowTitle(QStringLiteral("Ostrel CDMA modem"));
  setWindowIcon(app::programIcon());
  setFont(designedFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  // The designed outer 405 x 153 less a standard caption and frame; the
  // width becomes the outer one once the platform reports the frame.
  resize(405, 122);
  outerWidth_ = new app::OuterWidth(this);

  actionGroup_ = new QGroupBox(QStringLiteral(" CDMA modem "), this);
  actionGroup_->setGeometry(2, 2, 129, 116);
  usbToggle_ = new QPushButton(QStringLiteral(">>"), actionGroup_);
  usbToggle_->setGeometry(104, 9, 21, 17);
  QFont bold = usbToggle_->font();
  bold.setBold(true);
  usbToggle_->setFont(bold);
  restartButton_ =
      bitmapButton(actionGroup_, QStringLiteral("&Připojit / restart"), {8, 48, 113, 25}, 8);
  const QPixmap restart = app::restartPictures();
  restartButton_->setGlyphs(app::stripImage(restart, 0), app::stripImage(restart, 1));
  restartButton_->setEnabled(false);
  stopButton_ = bitmapButton(actionGroup_, QStringLiteral("&Odpojit"), {8, 80, 113, 25}, 16);
  const QPixmap stop = app::stopPictures();
  stopButton_->setGlyphs(app::stripImage(stop, 0), app::stripImage(stop, 1));
  stopButton_->setEnabled(false);

  loginGroup_ = new QGroupBox(QStringLiteral(" Ostrel přihlášení "), this);
  loginGroup_->setGeometry(135, 2, 128, 116);
  hostitel_ = labelledEdit(loginGroup_, QStringLiteral("IP: "), 16,
                           QString::fromLatin1(app::kFirstRunHost), {24, 16, 97, 21});
  jmeno_ = labelledEdit(loginGroup_, QStringLiteral("Jméno: "), 37,
                        QString::fromLatin1(app::kFirstRunUser), {48, 38, 73, 21});
  heslo_ = labelledEdit(loginGroup_, QStringLiteral("Heslo: "), 33, QString(), {48, 60, 73, 21});
  heslo_->setEchoMode(QLineEdit::Password);
  connectButton_ = bitmapButton(loginGroup_, QStringLiteral("&Spojit"), {9, 83, 111, 25}, 12);
  connectButton_->setGlyphs(app::plugPicture(true));

  usbPanel_ = new QGroupBox(QStringLiteral(" USB "), this);
  usbPanel_->setGeometry(267, 2, 126, 116);
  portLabel_ = label(usbPanel_, QStringLiteral("Port:"), {8, 20, 22, 13});
  portLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  portPicker_ = new app::PortPicker(usbPanel_);
  portPicker_->setGeometry(32, 16, 65, 21);
  portOpenButton_ = bitmapButton(usbPanel_, QStringLiteral("Spo&jit"), {9, 43, 104, 25}, 12);
  portOpenButton_->setGlyphs(app::plugPicture(true));
  portCloseButton_ = bitmapButton(usbPanel_, QStringLiteral("Odpoj&it"), {9, 75, 104, 25}, 12);
  portCloseButton_->setGlyphs(app::plugPicture(false));

  setTabOrder(hostitel_, jmeno_);
  setTabOrder(jmeno_, heslo_);
  setTabOrder(heslo_, connectButton_);
  setTabOrder(connectButton_, portPicker_);
  setTabOrder(portPicker_, portOpenButton_);
  setTabOrder(portOpenButton_, portCloseButton_);
  setTabOrder(portCloseButton_, restartButton_);
  setTabOrder(restartButton_, stopButton_);
  setTabOrder(stopButton_, usbToggle_);
  hostitel_->setFocus();

  const auto wire = [this](QPushButton* button, void (MainWindow::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { atHandlerEdge([this, handler] { (this->*handler)(); }); });
  };
  wire(usbToggle_, &MainWindow::toggleUsbPanel);
  wire(connectButton_, &MainWindow::connectToRouter);
  wire(restartButton_, &MainWindow::restartDialUp);
  wire(stopButton_, &MainWindow::stopDialUp);
  wire(portOpenButton_, &MainWindow::openModemPort);
  wire(portCloseButton_, &MainWindow::closeModemPort);
  // Both actions follow the router's readiness; the one pressed is off
  // during its own action as well.
  connect(&routerControl_, &router::RouterControl::readinessSet, this, [this](bool ready) {
    setActionEnabled(restartButton_, ready);
    setActionEnabled(stopButton_, ready);
  });
  // Enter in a login field means "connect with these".
  for (QLineEdit* field : {hostitel_, jmeno_, heslo_})
    connect(field, &QLineEdit::returnPressed, connectButton_, &QPushButton::click);
  // Enter on a focused button presses it, as Space does and as on Windows.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
}

void MainWindow::runCreationSequence(const MainWindowOptions& options) {
  fullWidth_ = width();
  toggleUsbPanel();
  commandLineStatus_ = app::loadLoginThenRun(options.parameters, *this, routerControl_,
                                             [this](const settings::ValueMarks& unread) {
                                               loadedLogin_ = {shownLogin(), unread};
                                             });
  if (!options.parameters.empty()) loginAfterRun_ = shownLogin();
}

app::ShownLogin MainWindow::shownLogin() const {
  return {hostitel_->text(), jmeno_->text(), heslo_->text()};
}

void MainWindow::storeSettings() {
  const std::optional<settings::ValueMarks> keep =
      app::valuesKeptOnStore(loadedLogin_, loginAfterRun_, shownLogin());
  if (!keep) return;
  if (const std::optional<QString> refused = unsendableField())
    throw std::runtime_error(refused->toStdString());
  // The bytes the router is sent: a stored or given text that the field
  // cannot show as it is goes back unchanged while the field shows it.
  settings::storeLogin({toLocal(host()), userName().toStdString(), password().toStdString()},
                       *keep);
}

void MainWindow::writeTranscript(std::string_view bytes) {
  const transcript::TranscriptAtClose atClose =
      transcript::writeTranscriptAtClose(bytes, transcriptFolders_, transcript::localNow());
  transcriptWritten_ = true;  // before the notice: a signal may come while it is open
  if (atClose.announce) {
    const QString path = QString::fromUtf8(atClose.written.path.c_str());
    app::showNotice(
        QStringLiteral("Složka programu není zapisovatelná, záznam byl uložen do %1.").arg(path),
        path);
  }
}

bool MainWindow::runCloseSequence() {
  // A failed store lets the next close offer to end without storing.
  const auto storing = [this](const auto& step) {
    try {
      step();
    } catch (...) {
      storingFailed_ = true;
      throw;
    }
  };
  try {
    storing([this] { storeSettings(); });
    modemLink_.close();
    routerControl_.disconnectFromRouter();
    // After a failed unattended run as well: the router's answers that made
    // it fail are the one record of why.
    if (!transcript_.empty() && !transcriptWritten_)
      storing([&] { writeTranscript(transcript_.bytes()); });
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void MainWindow::closeWithoutStoring() {
  atHandlerEdge([this] {
    modemLink_.close();
    routerControl_.disconnectFromRouter();
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  // A place that cannot be written (a home not writable) would otherwise
  // keep the window open for good.
  if (storingFailed_ && app::askYesNo(QStringLiteral("Zavřít bez uložení?"))) {
    closeWithoutStoring();
    // A wait for the router must not outlive the window.
    routerControl_.abortWaits();
    event->accept();
  } else if (runCloseSequence()) {
    routerControl_.abortWaits();
    event->accept();
  } else {
    // The window stays, and so does a running action's wait, unless the
    // close got as far as hanging up: then there is nothing left to wait for.
    if (!routerControl_.isConnected()) routerControl_.abortWaits();
    event->ignore();
  }
}

void MainWindow::closeForEnd() {
  closeWithoutWindow();
  close();
}

void MainWindow::closeWithoutWindow() {
  if (ending_) return;
  ending_ = true;
  routerControl_.abortWaits();
  runCloseSequence();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

void MainWindow::toggleUsbPanel() {
  if (!usbPanel_->isHidden()) {
    usbToggle_->setText(QStringLiteral(">>"));
    usbPanel_->hide();
    outerWidth_->set(kFoldedWidth);
  } else {
    outerWidth_->set(fullWidth_);
    usbToggle_->setText(QStringLiteral("<<"));
    usbPanel_->show();
  }
}

void MainWindow::connectToRouter() {
  // Nothing goes out while a field holds what the router cannot be sent.
  if (const std::optional<QString> refused = unsendableField()) {
    reportError(*refused);
    return;
  }
  routerControl_.connectToRouter();
}

std::optional<QString> MainWindow::unsendableField() const {
  if (!sentBytes(jmeno_, jmenoBytes_.bytes, jmenoBytes_.shown))
    return app::untypeableMessage(QStringLiteral("Jméno"));
  if (!sentBytes(heslo_, hesloBytes_.bytes, hesloBytes_.shown))
    return app::untypeableMessage(QStringLiteral("Heslo"));
  return std::nullopt;
}

void MainWindow::restartDialUp() { runAction(restartButton_, &router::RouterControl::restart); }

void MainWindow::stopDialUp() { runAction(stopButton_, &router::RouterControl::stop); }

// The button comes back only on a router that is still ready: a connection
// that ended meanwhile has turned both off.
void MainWindow::runAction(app::BitmapButton* button,
                           router::WaitEnd (router::RouterControl::*action)()) {
  setActionEnabled(button, false);
  const router::WaitEnd end = (routerControl_.*action)();
  setActionEnabled(button, routerControl_.isReady());
  tellWaitEnd(end);
}

void MainWindow::tellWaitEnd(router::WaitEnd end) {
  const QString message = router::waitEndMessage(end);
  if (!message.isEmpty()) reportError(message);
}

void MainWindow::openModemPort() {
  const QString port =
      portPicker_->currentText().isEmpty() ? QStringLiteral("COM1") : portPicker_->currentText();
  modemLink_.open(port);
  routerControl_.markSerialUsed();
}

void MainWindow::closeModemPort() { modemLink_.close(); }

void MainWindow::atHandlerEdge(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(QStringLiteral("Neznámá chyba"));
  }
}

QString MainWindow::host() const { return hostitel_->text(); }
// Connecting and storing refuse a field the rule cannot carry first.
QByteArray MainWindow::userName() const {
  return sentBytes(jmeno_, jmenoBytes_.bytes, jmenoBytes_.shown).value_or(QByteArray());
}
QByteArray MainWindow::password() const {
  return sentBytes(heslo_, hesloBytes_.bytes, hesloBytes_.shown).value_or(QByteArray());
}
void MainWindow::setHost(const QString& text) { hostitel_->setText(text); }
void MainWindow::setUserName(const QByteArray& text) {
  jmenoBytes_ = {text, QString::fromLocal8Bit(text)};
  jmeno_->setText(jmenoBytes_.shown);
}
void MainWindow::setPassword(const QByteArray& text) {
  hesloBytes_ = {text, QString::fromLocal8Bit(text)};
  heslo_->setText(hesloBytes_.shown);
}

// A disabled button hands its focus on along the chain, and the next is the
// other action: a Space meant for the restart would stop the dial-up. So no
// widget holds the focus meanwhile, and it comes back with the button.
void MainWindow::setActionEnabled(app::BitmapButton* button, bool enabled) {
  if (!enabled && focusWidget() == button) {
    button->clearFocus();
    focusReturn_ = button;
  }
  button->setEnabled(enabled);
  if (enabled && focusReturn_ == button) {
    focusReturn_ = nullptr;
    if (focusWidget() == nullptr) button->setFocus();
  }
}
void MainWindow::appendTranscript(const QByteArray& piece) {
  transcript_.append(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
}
void MainWindow::beep() { QApplication::beep(); }
void MainWindow::showConnectionMessage(const QString& reason) {
  app::showConnectionMessage(reason);
}
void MainWindow::reportError(const QString& message) { app::reportError(message); }

}  // namespace app
