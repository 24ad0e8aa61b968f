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

#include "app/window/bitmap_button.h"
#include "app/window/button_pictures.h"
#include "app/messages.h"
#include "app/window/program_icon.h"
#include "app/startup.h"
#include "serial/port_list.h"
#include "settings/settings.h"
#include "transcript/regional_time.h"
#include "transcript/transcript_folders.h"

namespace {

std::string toLocal(const QString& text) { return text.toLocal8Bit().toStdString(); }

// A field's bytes for the router: those it was set from while it shows them.
QByteArray sentBytes(const QLineEdit* field, const QByteArray& bytes, const QString& shown) {
  return field->text() == shown ? bytes : field->text().toLocal8Bit();
}

// The bytes to store for `text`: while the field shows it, those the router
// is sent, so that a stored or given text the field cannot show as it is
// goes back unchanged.
std::string storedBytes(const QString& text, const QLineEdit* field, const QByteArray& sent) {
  return (text == field->text() ? sent : text.toLocal8Bit()).toStdString();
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

TForm1::TForm1(FormOptions options)
    : transcriptFolders_(options.transcriptFolders),
      IdTelnet1(this),
      routerControl_(*this, IdTelnet1),
      ComPort1(this) {
  routerControl_.setPort(options.routerPort);
  routerControl_.setWaitLimit(options.waitLimit);
  buildControls();
  const std::vector<std::string> ports =
      options.listPorts ? options.listPorts() : serial::listSerialPorts();
  // The port list speaks UTF-8 on every system.
  for (const std::string& port : ports) USBPort->addItem(QString::fromStdString(port));
  USBPort->setCurrentIndex(
      USBPort->findText(QString::fromStdString(serial::preselectedPort(ports))));
  FormCreate(options);
}

TForm1::~TForm1() = default;

void TForm1::buildControls() {
  setWindowTitle(QStringLiteral("Ostrel CDMA modem"));
  setWindowIcon(app::programIcon());
  setFont(designedFont());
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  // The designed outer 405 x 153 less a standard caption and frame.
  resize(405, 122);

  GroupBox3 = new QGroupBox(QStringLiteral(" CDMA modem "), this);
  GroupBox3->setGeometry(2, 2, 129, 116);
  btnStatus = new QPushButton(QStringLiteral(">>"), GroupBox3);
  btnStatus->setGeometry(104, 9, 21, 17);
  QFont bold = btnStatus->font();
  bold.setBold(true);
  btnStatus->setFont(bold);
  btnConnect = bitmapButton(GroupBox3, QStringLiteral("&Připojit / restart"), {8, 48, 113, 25}, 8);
  const QPixmap restart = app::restartPictures();
  btnConnect->setGlyphs(app::stripImage(restart, 0), app::stripImage(restart, 1));
  btnConnect->setEnabled(false);
  btnDisconnect = bitmapButton(GroupBox3, QStringLiteral("&Odpojit"), {8, 80, 113, 25}, 16);
  const QPixmap stop = app::stopPictures();
  btnDisconnect->setGlyphs(app::stripImage(stop, 0), app::stripImage(stop, 1));
  btnDisconnect->setEnabled(false);

  GroupBox1 = new QGroupBox(QStringLiteral(" Ostrel přihlášení "), this);
  GroupBox1->setGeometry(135, 2, 128, 116);
  hostitel = labelledEdit(GroupBox1, QStringLiteral("IP: "), 16,
                          QString::fromLatin1(app::kFirstRunHost), {24, 16, 97, 21});
  jmeno = labelledEdit(GroupBox1, QStringLiteral("Jméno: "), 37,
                       QString::fromLatin1(app::kFirstRunUser), {48, 38, 73, 21});
  heslo = labelledEdit(GroupBox1, QStringLiteral("Heslo: "), 33, QString(), {48, 60, 73, 21});
  heslo->setEchoMode(QLineEdit::Password);
  BtnPripoj = bitmapButton(GroupBox1, QStringLiteral("&Spojit"), {9, 83, 111, 25}, 12);
  BtnPripoj->setGlyphs(app::plugPicture(true));

  gbStatus = new QGroupBox(QStringLiteral(" USB "), this);
  gbStatus->setGeometry(267, 2, 126, 116);
  Label1 = label(gbStatus, QStringLiteral("Port:"), {8, 20, 22, 13});
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  USBPort = new QComboBox(gbStatus);
  USBPort->setGeometry(32, 16, 65, 21);
  btnUSBPripoj = bitmapButton(gbStatus, QStringLiteral("Spo&jit"), {9, 43, 104, 25}, 12);
  btnUSBPripoj->setGlyphs(app::plugPicture(true));
  btnUSBOdpoj = bitmapButton(gbStatus, QStringLiteral("Odpoj&it"), {9, 75, 104, 25}, 12);
  btnUSBOdpoj->setGlyphs(app::plugPicture(false));

  setTabOrder(hostitel, jmeno);
  setTabOrder(jmeno, heslo);
  setTabOrder(heslo, BtnPripoj);
  setTabOrder(BtnPripoj, USBPort);
  setTabOrder(USBPort, btnUSBPripoj);
  setTabOrder(btnUSBPripoj, btnUSBOdpoj);
  setTabOrder(btnUSBOdpoj, btnConnect);
  setTabOrder(btnConnect, btnDisconnect);
  setTabOrder(btnDisconnect, btnStatus);
  hostitel->setFocus();

  const auto wire = [this](QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { atHandlerEdge([this, handler] { (this->*handler)(); }); });
  };
  wire(btnStatus, &TForm1::btnStatusClick);
  wire(BtnPripoj, &TForm1::BtnPripojClick);
  wire(btnConnect, &TForm1::btnConnectClick);
  wire(btnDisconnect, &TForm1::btnDisconnectClick);
  wire(btnUSBPripoj, &TForm1::btnUSBPripojClick);
  wire(btnUSBOdpoj, &TForm1::btnUSBOdpojClick);
  // Both actions follow the router's readiness; the one pressed is off
  // during its own action as well.
  connect(&routerControl_, &router::RouterControl::readinessSet, this, [this](bool ready) {
    setActionEnabled(btnConnect, ready);
    setActionEnabled(btnDisconnect, ready);
  });
  // Enter in a login field means "connect with these".
  for (QLineEdit* field : {hostitel, jmeno, heslo})
    connect(field, &QLineEdit::returnPressed, BtnPripoj, &QPushButton::click);
}

void TForm1::FormCreate(const FormOptions& options) {
  fullWidth = width();
  btnStatusClick();
  commandLineStatus_ = app::loadLoginThenRun(options.parameters, *this, routerControl_,
                                             [this](const settings::ValueMarks& unread) {
                                               loadedLogin_ = {shownLogin(), unread};
                                             });
  if (!options.parameters.empty()) loginAfterRun_ = shownLogin();
}

app::ShownLogin TForm1::shownLogin() const {
  return {hostitel->text(), jmeno->text(), heslo->text()};
}

void TForm1::storeSettings() {
  const std::optional<app::LoginToStore> toStore =
      app::loginToStore(loadedLogin_, loginAfterRun_, shownLogin());
  if (!toStore) return;
  const app::ShownLogin& login = toStore->login;
  settings::storeLogin({toLocal(login.host), storedBytes(login.user, jmeno, userName()),
                        storedBytes(login.password, heslo, password())},
                       toStore->keepStored);
}

void TForm1::writeTranscript(std::string_view bytes) {
  const transcript::TranscriptFolders folders =
      transcriptFolders_ ? transcript::transcriptFoldersFor(*transcriptFolders_)
                         : transcript::usualTranscriptFolders();
  const transcript::TranscriptWritten written = transcript::writeTranscript(
      bytes, folders, transcript::regionalDateTime(transcript::localNow()));
  if (transcript::wentElsewhere(folders, written)) {
    const QString path = QString::fromUtf8(written.path.c_str());
    app::showNotice(
        QStringLiteral("Složka programu není zapisovatelná, záznam byl uložen do %1.").arg(path),
        path);
  }
}

bool TForm1::FormClose() {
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
    ComPort1.close();
    routerControl_.disconnectFromRouter();
    // After a failed unattended run as well: the router's answers that made
    // it fail are the one record of why.
    if (!Memo1.empty()) storing([&] { writeTranscript(Memo1.bytes()); });
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
    return false;
  }
  return true;
}

void TForm1::closeWithoutStoring() {
  atHandlerEdge([this] {
    ComPort1.close();
    routerControl_.disconnectFromRouter();
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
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
  } else if (FormClose()) {
    routerControl_.abortWaits();
    event->accept();
  } else {
    // The window stays, and so does a running action's wait, unless the
    // close got as far as hanging up: then there is nothing left to wait for.
    if (!routerControl_.isConnected()) routerControl_.abortWaits();
    event->ignore();
  }
}

void TForm1::closeForEnd() {
  closeWithoutWindow();
  close();
}

void TForm1::closeWithoutWindow() {
  if (ending_) return;
  ending_ = true;
  routerControl_.abortWaits();
  FormClose();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
  }
}

void TForm1::btnStatusClick() {
  if (!gbStatus->isHidden()) {
    btnStatus->setText(QStringLiteral(">>"));
    gbStatus->hide();
    resize(kFoldedWidth, height());
  } else {
    resize(fullWidth, height());
    btnStatus->setText(QStringLiteral("<<"));
    gbStatus->show();
  }
}

void TForm1::BtnPripojClick() { routerControl_.connectToRouter(); }

void TForm1::btnConnectClick() { runAction(btnConnect, &router::RouterControl::restart); }

void TForm1::btnDisconnectClick() { runAction(btnDisconnect, &router::RouterControl::stop); }

// A failed send throws past the re-enabling: the button stays off until the
// router's next prompt.
void TForm1::runAction(app::BitmapButton* button,
                       router::WaitEnd (router::RouterControl::*action)()) {
  setActionEnabled(button, false);
  const router::WaitEnd end = (routerControl_.*action)();
  setActionEnabled(button, true);
  tellWaitEnd(end);
}

void TForm1::tellWaitEnd(router::WaitEnd end) {
  const QString message = router::waitEndMessage(end);
  if (!message.isEmpty()) reportError(message);
}

void TForm1::btnUSBPripojClick() {
  const QString port =
      USBPort->currentText().isEmpty() ? QStringLiteral("COM1") : USBPort->currentText();
  ComPort1.open(port);
  routerControl_.markSerialUsed();
}

void TForm1::btnUSBOdpojClick() { ComPort1.close(); }

void TForm1::atHandlerEdge(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    reportError(QString::fromUtf8(e.what()));
  } catch (...) {
    reportError(QStringLiteral("Neznámá chyba"));
  }
}

QString TForm1::host() const { return hostitel->text(); }
QByteArray TForm1::userName() const {
  return sentBytes(jmeno, jmenoBytes_.bytes, jmenoBytes_.shown);
}
QByteArray TForm1::password() const {
  return sentBytes(heslo, hesloBytes_.bytes, hesloBytes_.shown);
}
void TForm1::setHost(const QString& text) { hostitel->setText(text); }
void TForm1::setUserName(const QByteArray& text) {
  jmenoBytes_ = {text, QString::fromLocal8Bit(text)};
  jmeno->setText(jmenoBytes_.shown);
}
void TForm1::setPassword(const QByteArray& text) {
  hesloBytes_ = {text, QString::fromLocal8Bit(text)};
  heslo->setText(hesloBytes_.shown);
}

// A disabled button hands its focus on along the chain, and the next is the
// other action: a Space meant for the restart would stop the dial-up. So no
// widget holds the focus meanwhile, and it comes back with the button.
void TForm1::setActionEnabled(app::BitmapButton* button, bool enabled) {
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
void TForm1::appendTranscript(const QByteArray& piece) {
  Memo1.append(std::string_view(piece.constData(), static_cast<std::size_t>(piece.size())));
}
void TForm1::beep() { QApplication::beep(); }
void TForm1::showConnectionMessage() { app::showConnectionMessage(); }
void TForm1::reportError(const QString& message) { app::reportError(message); }
