#pragma once
// The main window: login fields, router action buttons, the folded USB
// panel, and the creation and close sequences that tie the parts together.
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/stored_on_close.h"
#include "router/router_control.h"
#include "router/router_panel.h"
#include "serial/modem_link.h"
#include "transcript/transcript_buffer.h"
#include "transcript/transcript_writer.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {
class BitmapButton;
}

struct FormOptions {
  std::vector<std::string> parameters;  // the program's, in their order
  quint16 routerPort = router::kTelnetPort;
  std::chrono::milliseconds waitLimit = router::kRouterWaitLimit;
  std::function<std::vector<std::string>()> listPorts;  // the system's when empty
  // Where the program is and the user's data folder; the running program's when unset.
  std::optional<transcript::TranscriptFolders> transcriptFolders;
};

class TForm1 : public QWidget, public router::RouterPanel {
  Q_OBJECT
 public:
  static constexpr int kFoldedWidth = 274;

  explicit TForm1(FormOptions options = {});
  ~TForm1() override;

  // The unattended run's exit status when parameters were given.
  std::optional<int> commandLineStatus() const { return commandLineStatus_; }

  router::RouterControl& routerControl() { return routerControl_; }
  serial::ModemLink& modemLink() { return ComPort1; }
  const transcript::TranscriptBuffer& transcript() const { return Memo1; }
  int fullWidthValue() const { return fullWidth; }

  // RouterPanel
  QString host() const override;
  QByteArray userName() const override;
  QByteArray password() const override;
  void setHost(const QString& text) override;
  void setUserName(const QByteArray& text) override;
  void setPassword(const QByteArray& text) override;
  void appendTranscript(const QByteArray& piece) override;
  void beep() override;
  void showConnectionMessage() override;
  void reportError(const QString& message) override;

  // Controls, named as the rest of the program knows them.
  QGroupBox* GroupBox3;
  QPushButton* btnStatus;
  app::BitmapButton* btnConnect;
  app::BitmapButton* btnDisconnect;
  QGroupBox* GroupBox1;
  QLineEdit* hostitel;
  QLineEdit* jmeno;
  QLineEdit* heslo;
  app::BitmapButton* BtnPripoj;
  QGroupBox* gbStatus;
  QLabel* Label1;
  QComboBox* USBPort;
  app::BitmapButton* btnUSBPripoj;
  app::BitmapButton* btnUSBOdpoj;

  // The program is told to end (a termination signal, the end of the
  // session): the close sequence once, without asking, then the window
  // closes whatever came of it.
  void closeForEnd();
  // The close sequence once, without asking and without touching the
  // window: its display may be gone.
  void closeWithoutWindow();

  // Handlers
  void btnStatusClick();
  void BtnPripojClick();
  void btnConnectClick();
  void btnDisconnectClick();
  void btnUSBPripojClick();
  void btnUSBOdpojClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void FormCreate(const FormOptions& options);
  bool FormClose();
  void closeWithoutStoring();
  void storeSettings();
  void writeTranscript(std::string_view bytes);
  app::ShownLogin shownLogin() const;
  void runAction(app::BitmapButton* button, router::WaitEnd (router::RouterControl::*action)());
  void tellWaitEnd(router::WaitEnd end);
  void setActionEnabled(app::BitmapButton* button, bool enabled);
  // Qt carries no exception through its event loop: every handler's edge
  // hands them to the default error report.
  void atHandlerEdge(const std::function<void()>& handler);

  // The exact bytes a field was last set from (stored or given as a
  // parameter): the router is sent them while the field still shows them.
  struct FieldBytes {
    QByteArray bytes;
    QString shown;
  };

  int fullWidth = 0;
  bool centred_ = false;
  bool storingFailed_ = false;  // a close could not store: the next one may skip it
  bool ending_ = false;         // the close sequence ran for the program's end
  std::optional<int> commandLineStatus_;
  FieldBytes jmenoBytes_;
  FieldBytes hesloBytes_;
  // The action button that had the focus when it was disabled.
  app::BitmapButton* focusReturn_ = nullptr;
  // What the close stores: the login as loaded and as an unattended run
  // left it.
  app::LoginAtLoad loadedLogin_;
  std::optional<app::ShownLogin> loginAfterRun_;
  std::optional<transcript::TranscriptFolders> transcriptFolders_;
  // The window's named parts: Memo1 the hidden transcript, IdTelnet1 the Telnet
  // client, ComPort1 the modem's serial port; routerControl_ drives IdTelnet1
  // through the login and the two actions.
  transcript::TranscriptBuffer Memo1;
  router::TelnetClient IdTelnet1;
  router::RouterControl routerControl_;
  serial::ModemLink ComPort1;
};
