// What an unattended run without a window would cost: the same parameters,
// the same router control and runner as the program, on a QCoreApplication
// with a panel that holds the three fields and nothing else (no transcript,
// messages to standard error). Stored settings are not read, though their
// library is loaded. Built twice: windowless_restart_core links Qt Core,
// Network and SerialPort only; windowless_restart_widgets is the same code
// also linked to Gui and Widgets (unused), as one executable serving both the
// window and such a run would be if it linked its window.
//
//   windowless_restart_* host.H uziv.U heslo.P pripoj
// Exit status: the program's.
#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "cmdline/command_line_runner.h"
#include "cmdline/split_param.h"
#include "router/router_control.h"
#include "router/router_panel.h"
#include "router/telnet_client.h"

namespace {

class FieldsOnlyPanel : public router::RouterPanel {
 public:
  QString host() const override { return host_; }
  QByteArray userName() const override { return user_; }
  QByteArray password() const override { return password_; }
  void setHost(const QString& text) override { host_ = text; }
  void setUserName(const QByteArray& text) override { user_ = text; }
  void setPassword(const QByteArray& text) override { password_ = text; }
  bool restartEnabled() const override { return restartEnabled_; }
  void setRestartEnabled(bool enabled) override { restartEnabled_ = enabled; }
  void setStopEnabled(bool) override {}
  void appendTranscript(const QByteArray&) override {}
  void beep() override {}
  void showConnectionMessage() override { std::fputs("no connection\n", stderr); }
  void reportError(const QString& message) override {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }

 private:
  QString host_;
  QByteArray user_, password_;
  bool restartEnabled_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  QCoreApplication application(argc, argv);
  FieldsOnlyPanel panel;
  router::TelnetClient client;
  router::RouterControl control(panel, client);
  const int status = cmdline::runSteps(cmdline::planSteps(parameters), control, panel);
  control.disconnectFromRouter();
  return status;
}
