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
#include "app/window/window_controls.h"
#include "cmdline/invocation.h"
#include "router/router_control.h"
#include "router/router_window.h"
#include "serial/modem_link.h"
#include "transcript/transcript_buffer.h"
#include "transcript/transcript_writer.h"

namespace app {

class OuterWidth;

struct MainWindowOptions {
  cmdline::Invocation run;  // the window alone unless parameters were given
  quint16 routerPort = router::kTelnetPort;
  std::chrono::milliseconds waitLimit = router::kRouterWaitLimit;
  std::function<std::vector<std::string>()> listPorts;  // the system's when empty
  // Where the program is and the user's data folder; the running program's when unset.
  std::optional<transcript::TranscriptFolders> transcriptFolders;
};

class MainWindow : public QWidget, public router::RouterWindow {
  Q_OBJECT
 public:
  static constexpr int kFoldedWidth = 274;

  explicit MainWindow(MainWindowOptions options = {});
  ~MainWindow() override;

  // The unattended run's exit status when parameters were given.
  std::optional<int> commandLineStatus() const { return commandLineStatus_; }

  router::RouterControl& routerControl() { return routerControl_; }
  serial::ModemLink& modemLink() { return modemLink_; }
  const transcript::TranscriptBuffer& transcript() const { return transcript_; }
  int fullWidthValue() const { return fullWidth_; }

  // The window's controls, for the tests and the screenshot tool, which
  // press, fill and measure them as a user would; the program itself goes
  // through the window's own functions.
  using Controls = WindowControls;
  const Controls& controls() const { return controls_; }

  // RouterWindow
  QString host() const override;
  QByteArray userName() const override;
  QByteArray password() const override;
  void setHost(const QString& text) override;
  void setUserName(const QByteArray& text) override;
  void setPassword(const QByteArray& text) override;
  void appendTranscript(const QByteArray& piece) override;
  void beep() override;
  void showConnectionMessage(const QString& reason) override;
  void reportError(const QString& message) override;

  // The program is told to end (a termination signal, the end of the
  // session): the close sequence once, without asking, then the window
  // closes whatever came of it.
  void closeForEnd();
  // The close sequence once, without asking and without touching the
  // window: its display may be gone.
  void closeWithoutWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // What the controls do: each button's handler, the actions following the
  // router's readiness, Enter in the fields and on the buttons.
  void wireControls();
  void runCreationSequence(const MainWindowOptions& options);
  bool runCloseSequence();
  void closeWithoutStoring();
  void storeSettings();
  void writeTranscript(std::string_view bytes);
  ShownLogin shownLogin() const;
  // The message for a typed field the router cannot be sent, if any.
  std::optional<QString> unsendableField() const;

  // What the buttons do.
  void toggleUsbPanel();
  void connectToRouter();
  void restartDialUp();
  void stopDialUp();
  void openModemPort();
  void closeModemPort();

  void runAction(BitmapButton* button, router::WaitEnd (router::RouterControl::*action)());
  void tellWaitEnd(router::WaitEnd end);
  void setActionEnabled(BitmapButton* button, bool enabled);
  // Qt carries no exception through its event loop: every handler's edge
  // hands them to the default error report.
  void atHandlerEdge(const std::function<void()>& handler);

  // Where a field's text came from when it was set (stored or given as a
  // parameter): the exact bytes, and the text the field shows them as. The
  // router is sent those bytes while the field still shows that text.
  struct FieldSource {
    QByteArray bytes;
    QString shown;
  };

  Controls controls_{};
  OuterWidth* outerWidth_ = nullptr;
  int fullWidth_ = 0;
  bool centred_ = false;
  bool storingFailed_ = false;  // a close could not store: the next one may skip it
  bool ending_ = false;         // the close sequence ran for the program's end
  // A close wrote the transcript: a later one (a signal while its notice is
  // open, or right after it) must not write it a second time.
  bool transcriptWritten_ = false;
  std::optional<int> commandLineStatus_;
  FieldSource jmenoSource_;
  FieldSource hesloSource_;
  // The action button that had the focus when it was disabled.
  BitmapButton* focusReturn_ = nullptr;
  // What the close stores: the login as loaded and as an unattended run
  // left it.
  LoginAtLoad loadedLogin_;
  std::optional<ShownLogin> loginAfterRun_;
  std::optional<transcript::TranscriptFolders> transcriptFolders_;
  // The transcript is hidden: only the close sequence writes it out.
  transcript::TranscriptBuffer transcript_;
  router::TelnetClient telnetClient_;
  // Drives telnetClient_ through the login and the two actions.
  router::RouterControl routerControl_;
  serial::ModemLink modemLink_;
};

}  // namespace app
