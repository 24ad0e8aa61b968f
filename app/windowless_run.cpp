#include "app/windowless_run.h"

#include "app/messages.h"
#include "app/login_then_run.h"
#include "cmdline/command_line_runner.h"

namespace app {

namespace {

// The three login fields, with no window.
class WindowlessFields : public router::RouterWindow {
 public:
  QString host() const override { return host_; }
  QByteArray userName() const override { return user_; }
  QByteArray password() const override { return password_; }
  void setHost(const QString& text) override { host_ = text; }
  void setUserName(const QByteArray& text) override { user_ = text; }
  void setPassword(const QByteArray& text) override { password_ = text; }
  // Nothing would ever write it.
  void appendTranscript(const QByteArray&) override {}
  // Only after the serial port was opened, which needs the window.
  void beep() override {}
  void showConnectionMessage(const QString& reason) override {
    app::showConnectionMessage(reason);
  }
  void reportError(const QString& message) override { app::reportError(message); }

 private:
  QString host_ = QString::fromLatin1(kFirstRunHost);
  QByteArray user_ = kFirstRunUser;
  QByteArray password_;
};

}  // namespace

int runWithoutWindow(const cmdline::Invocation& run, const WindowlessOptions& options) {
  WindowlessFields fields;
  router::TelnetClient client;
  router::RouterControl control(fields, client);
  control.setPort(options.routerPort);
  control.setWaitLimit(options.waitLimit);
  const int status = loadLoginThenRun(run, fields, control).value_or(cmdline::kExitOk);
  control.disconnectFromRouter();
  return status;
}

}  // namespace app
