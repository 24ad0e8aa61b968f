#include "app/window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <exception>
#include <stdexcept>

#include "app/messages.h"
#include "app/login_then_run.h"
#include "app/typed_text.h"
#include "app/window/bitmap_button.h"
#include "app/window/outer_width.h"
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

}  // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : transcriptFolders_(options.transcriptFolders),
      telnetClient_(this),
      routerControl_(*this, telnetClient_),
      modemLink_(this) {
  routerControl_.setPort(options.routerPort);
  routerControl_.setWaitLimit(options.waitLimit);
  setDesignedLook(*this);
  outerWidth_ = new app::OuterWidth(this);
  controls_ = buildWindowControls(*this);
  wireControls();
  const std::vector<std::string> ports =
      options.listPorts ? options.listPorts() : serial::listSerialPorts();
  // The port list speaks UTF-8 on every system.
  for (const std::string& port : ports) controls_.portPicker->addItem(QString::fromStdString(port));
  controls_.portPicker->setCurrentIndex(
      controls_.portPicker->findText(QString::fromStdString(serial::preselectedPort(ports))));
  runCreationSequence(options);
}

MainWindow::~MainWindow() = default;

void MainWindow::wireControls() {
  const auto wire = [this](QPushButton* button, void (MainWindow::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { atHandlerEdge([this, handler] { (this->*handler)(); }); });
  };
  wire(controls_.usbToggle, &MainWindow::toggleUsbPanel);
  wire(controls_.connectButton, &MainWindow::connectToRouter);
  wire(controls_.restartButton, &MainWindow::restartDialUp);
  wire(controls_.stopButton, &MainWindow::stopDialUp);
  wire(controls_.portOpenButton, &MainWindow::openModemPort);
  wire(controls_.portCloseButton, &MainWindow::closeModemPort);
  // Both actions follow the router's readiness; the one pressed is off
  // during its own action as well.
  connect(&routerControl_, &router::RouterControl::readinessSet, this, [this](bool ready) {
    setActionEnabled(controls_.restartButton, ready);
    setActionEnabled(controls_.stopButton, ready);
  });
  // Enter in a login field means "connect with these".
  for (QLineEdit* field : {controls_.hostitel, controls_.jmeno, controls_.heslo})
    connect(field, &QLineEdit::returnPressed, controls_.connectButton, &QPushButton::click);
  // Enter on a focused button presses it, as Space does and as on Windows.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
}

void MainWindow::runCreationSequence(const MainWindowOptions& options) {
  fullWidth_ = width();
  toggleUsbPanel();
  commandLineStatus_ = app::loadLoginThenRun(options.run, *this, routerControl_,
                                             [this](const settings::ValueMarks& unread) {
                                               loadedLogin_ = {shownLogin(), unread};
                                             });
  if (options.run.unattended()) loginAfterRun_ = shownLogin();
}

app::ShownLogin MainWindow::shownLogin() const {
  return {controls_.hostitel->text(), controls_.jmeno->text(), controls_.heslo->text()};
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
  if (!controls_.usbPanel->isHidden()) {
    controls_.usbToggle->setText(QStringLiteral(">>"));
    controls_.usbPanel->hide();
    outerWidth_->set(kFoldedWidth);
  } else {
    outerWidth_->set(fullWidth_);
    controls_.usbToggle->setText(QStringLiteral("<<"));
    controls_.usbPanel->show();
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
  if (!sentBytes(controls_.jmeno, jmenoSource_.bytes, jmenoSource_.shown))
    return app::untypeableMessage(QStringLiteral("Jméno"));
  if (!sentBytes(controls_.heslo, hesloSource_.bytes, hesloSource_.shown))
    return app::untypeableMessage(QStringLiteral("Heslo"));
  return std::nullopt;
}

void MainWindow::restartDialUp() {
  runAction(controls_.restartButton, &router::RouterControl::restart);
}

void MainWindow::stopDialUp() { runAction(controls_.stopButton, &router::RouterControl::stop); }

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
  const QString port = controls_.portPicker->currentText().isEmpty()
                           ? QStringLiteral("COM1")
                           : controls_.portPicker->currentText();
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

QString MainWindow::host() const { return controls_.hostitel->text(); }
// Connecting and storing refuse a field the rule cannot carry first.
QByteArray MainWindow::userName() const {
  return sentBytes(controls_.jmeno, jmenoSource_.bytes, jmenoSource_.shown).value_or(QByteArray());
}
QByteArray MainWindow::password() const {
  return sentBytes(controls_.heslo, hesloSource_.bytes, hesloSource_.shown).value_or(QByteArray());
}
void MainWindow::setHost(const QString& text) { controls_.hostitel->setText(text); }
void MainWindow::setUserName(const QByteArray& text) {
  jmenoSource_ = {text, QString::fromLocal8Bit(text)};
  controls_.jmeno->setText(jmenoSource_.shown);
}
void MainWindow::setPassword(const QByteArray& text) {
  hesloSource_ = {text, QString::fromLocal8Bit(text)};
  controls_.heslo->setText(hesloSource_.shown);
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
