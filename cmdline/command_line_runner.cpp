#include "cmdline/command_line_runner.h"

#include "cmdline/usage_platform.h"
#include "router/telnet_error.h"

namespace cmdline {

namespace {

using router::WaitEnd;

ExitStatus statusAfterWait(WaitEnd end, ExitStatus timedOut, router::RouterPanel& panel) {
  if (end == WaitEnd::Done) return kExitOk;
  const QString message = router::waitEndMessage(end);
  if (!message.isEmpty()) panel.reportError(message);
  switch (end) {
    case WaitEnd::TimedOut:
      return timedOut;
    case WaitEnd::ConnectionEnded:
      return kExitConnectionEnded;
    case WaitEnd::LoginRefused:
      return kExitLoginRefused;
    default:
      return kExitOtherError;
  }
}

// Once connected: ready, the action, its commands done.
ExitStatus runOnRouter(bool restart, router::RouterControl& router, router::RouterPanel& panel) {
  if (const ExitStatus ready = statusAfterWait(router.waitUntilReady(), kExitNotReady, panel);
      ready != kExitOk) {
    return ready;
  }
  try {
    const ExitStatus status =
        statusAfterWait(restart ? router.restart() : router.stop(), kExitPromptTimedOut, panel);
    if (status != kExitOk) return status;
    // The run may hang up next: let the router's shell finish every command.
    return statusAfterWait(router.waitForCommandsDone(), kExitPromptTimedOut, panel);
  } catch (const router::TelnetError& e) {
    panel.reportError(QString::fromUtf8(e.what()));
    return kExitConnectionEnded;
  }
}

ExitStatus runAction(bool restart, router::RouterControl& router, router::RouterPanel& panel,
                     const DetailSink& detail) {
  // A later host parameter names another router: the commands go there,
  // not to the one still connected.
  if (router.isConnected() && router.connectedHost() != panel.host()) router.disconnectFromRouter();
  const std::string host = panel.host().toUtf8().toStdString();
  if (!router.isConnected() && !router.connectToRouter()) {
    detail(connectionFailureDetail(host, router.connectionFailure().toUtf8().toStdString()));
    return kExitConnectionFailed;
  }
  const ExitStatus status = runOnRouter(restart, router, panel);
  if (status == kExitNotReady || status == kExitPromptTimedOut || status == kExitConnectionEnded ||
      status == kExitLoginRefused) {
    detail(routerLineDetail(host, router.lastLine(), panel.password().toStdString()));
  }
  return status;
}

}  // namespace

ExitStatus runSteps(const std::vector<Step>& steps, router::RouterControl& router,
                    router::RouterPanel& panel, const DetailSink& detail) {
  for (const Step& step : steps) {
    const QByteArray bytes(step.text.data(), static_cast<qsizetype>(step.text.size()));
    ExitStatus status = kExitOk;
    switch (step.kind) {
      case Step::SetHost:
        panel.setHost(QString::fromLocal8Bit(bytes));
        break;
      case Step::SetUserName:
        panel.setUserName(bytes);
        break;
      case Step::SetPassword:
        panel.setPassword(bytes);
        break;
      case Step::Restart:
      case Step::Stop:
        status = runAction(step.kind == Step::Restart, router, panel, detail);
        break;
    }
    if (status != kExitOk) return status;
  }
  return kExitOk;
}

std::string usageText() {
  return std::string("Usage: Ostrel_CDMA [host.ADDRESS] [uziv.USER] [heslo.PASSWORD] [pripoj | odpoj]\n") +
         "       Ostrel_CDMA --help | -h | /?    this text\n"
         "       Ostrel_CDMA --version           the program's version\n"
         "\n"
         "Parameters are read in order, so the fields must come before the action.\n"
         "  host.ADDRESS    the router's address\n"
         "  uziv.USER       the user name for the router's login\n"
         "  heslo.PASSWORD  the password (visible to other users in the process list:\n"
         "                  better store the login once in the window and give only\n"
         "                  the action); its bytes reach the router as given\n"
         "  pripoj          restart the router's data connection (stop dial and pppd,\n"
         "                  start dial again)\n"
         "  odpoj           stop the router's data connection\n"
         "Keys and actions are case-blind. --help, -h, /? and --version count only as\n"
         "the only parameter. Every parameter that sets no field and asks for no action\n"
         "(a typo such as \"pripojit\" or \"hsot.ADDRESS\", or -h among others) is named\n"
         "as ignored on standard error, by its key alone when it has one; then this\n"
         "text follows there, nothing is run, not even an action given beside it, and\n"
         "the exit status is 1.\n"
         "\n"
         "Without parameters the window opens. With parameters the program ends by\n"
         "itself.\n" +
         usageWithoutWindow() +
         "Nothing given here is stored: closing that window stores only the fields\n"
         "you changed in it, and a transcript only of what the router sent after\n"
         "the run.\n" +
         usagePlaces() +
         "\n"
         "Exit status:\n"
         "  0  every action ran and the router's prompt came back (or none was asked)\n"
         "  1  any other error (stored settings that cannot be read, no parameter\n"
         "     that does anything, no display for the window)\n"
         "  2  the connection failed (refused, unknown host, no answer within 10 s)\n"
         "  3  the router was not ready in time (no prompt after connecting)\n"
         "  4  the router's prompt did not come back after the action in time\n"
         "  5  the router ended the connection before the action was done\n"
         "  6  the router refused the user name or the password (asked for the\n"
         "     login again); it was not tried again\n";
}

}  // namespace cmdline
