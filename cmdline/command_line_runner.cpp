/*
 * Carries out the parsed steps in order on one router connection and turns how each wait ended
 * into an exit status. runSteps stores fields in the window and hands restart and stop to
 * runAction, which makes sure the connection is to the host now in the window. runOnRouter then
 * waits for readiness, sends the action and waits for its commands, with statusAfterWait
 * translating each result. The window and the router control are shared by all steps, so a field
 * affects only the actions after it, and a connection still open to the same host is used again.
 */
#include "cmdline/command_line_runner.h"

#include "cmdline/usage_platform.h"
#include "router/telnet_error.h"

namespace cmdline {

namespace {

using router::WaitEnd;

// A timeout means different things at different stages, so the caller passes its status:
// kExitNotReady (3) while waiting for the first prompt, kExitPromptTimedOut (4) once an action is
// under way. The other ends map to the same status at every stage.
ExitStatus statusAfterWait(WaitEnd end, ExitStatus timedOut, router::RouterWindow& window) {
  if (end == WaitEnd::Done) return kExitOk;
  const QString message = router::waitEndMessage(end);
  // An end without a message shows nothing in the window, yet still gives a failing status below.
  if (!message.isEmpty()) window.reportError(message);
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
ExitStatus runOnRouter(bool restart, router::RouterControl& router, router::RouterWindow& window) {
  // No command may be sent before the router is ready, so any other end returns here, with its
  // message already reported.
  if (const ExitStatus ready = statusAfterWait(router.waitUntilReady(), kExitNotReady, window);
      ready != kExitOk) {
    return ready;
  }
  try {
    const ExitStatus status =
        statusAfterWait(restart ? router.restart() : router.stop(), kExitPromptTimedOut, window);
    if (status != kExitOk) return status;
    // The run may hang up next: let the router's shell finish every command.
    return statusAfterWait(router.waitForCommandsDone(), kExitPromptTimedOut, window);
  } catch (const router::TelnetError& e) {
    // A TelnetError thrown by the action or by the wait after it counts as a lost connection: its
    // text is reported and the status is 5, as for WaitEnd::ConnectionEnded.
    window.reportError(QString::fromUtf8(e.what()));
    return kExitConnectionEnded;
  }
}

ExitStatus runAction(bool restart, router::RouterControl& router, router::RouterWindow& window,
                     const DetailSink& detail) {
  // A later host parameter names another router: the commands go there,
  // not to the one still connected.
  if (router.isConnected() && router.connectedHost() != window.host())
    router.disconnectFromRouter();
  // Taken as UTF-8, which both detail lines expect.
  const std::string host = window.host().toUtf8().toStdString();
  if (!router.isConnected() && !router.connectToRouter()) {
    detail(connectionFailureDetail(host, router.connectionFailure().toUtf8().toStdString()));
    return kExitConnectionFailed;
  }
  const ExitStatus status = runOnRouter(restart, router, window);
  // These are the failures where the router's last words may explain the cause. kExitOtherError
  // adds no such line.
  if (status == kExitNotReady || status == kExitPromptTimedOut || status == kExitConnectionEnded ||
      status == kExitLoginRefused) {
    // The password goes along only to be masked, should the router have echoed it.
    detail(routerLineDetail(host, router.lastLine(), window.password().toStdString()));
  }
  return status;
}

}  // namespace

ExitStatus runSteps(const std::vector<Step>& steps, router::RouterControl& router,
                    router::RouterWindow& window, const DetailSink& detail) {
  for (const Step& step : steps) {
    // Built with an explicit length, so a zero byte inside the value does not cut it short. User
    // name and password stay raw bytes, while the host is decoded from the local 8-bit encoding.
    const QByteArray bytes(step.text.data(), static_cast<qsizetype>(step.text.size()));
    ExitStatus status = kExitOk;
    // With host.A pripoj host.B odpoj, the restart runs on A; the stop then finds the connected
    // host differs from B, disconnects and connects to B.
    switch (step.kind) {
      case Step::SetHost:
        window.setHost(QString::fromLocal8Bit(bytes));
        break;
      case Step::SetUserName:
        window.setUserName(bytes);
        break;
      case Step::SetPassword:
        window.setPassword(bytes);
        break;
      case Step::Restart:
      case Step::Stop:
        status = runAction(step.kind == Step::Restart, router, window, detail);
        break;
    }
    if (status != kExitOk) return status;
  }
  // Also reached when there are no steps or they only set fields: the status is 0 without any
  // connection.
  return kExitOk;
}

// The exit codes and time limits are written out by hand in this text, so a change to ExitStatus
// or to a limit must be repeated here.
std::string usageText() {
  return std::string(
             "Použití: Ostrel_CDMA [host.ADRESA] [uziv.JMÉNO] [heslo.HESLO] [pripoj | odpoj]\n") +
         "         Ostrel_CDMA --help | -h | /?    tento text\n"
         "         Ostrel_CDMA --version           verze programu\n"
         "\n"
         "Parametry se čtou po pořadí, pole tedy musí stát před akcí.\n"
         "  host.ADRESA   adresa routeru\n"
         "  uziv.JMÉNO    jméno pro přihlášení k routeru\n"
         "  heslo.HESLO   heslo (ostatní uživatelé ho vidí ve výpisu procesů: lépe\n"
         "                je jednou uložit v okně a zadat jen akci); jeho bajty\n"
         "                dojdou k routeru tak, jak byly zadány\n"
         "  pripoj        restartuje datové spojení routeru (zastaví dial a pppd,\n"
         "                znovu spustí dial)\n"
         "  odpoj         zastaví datové spojení routeru\n"
         "Na velikosti písmen u klíčů a akcí nezáleží. --help, -h, /? a --version\n"
         "platí jen jako jediný parametr. Každý parametr, který nenastaví žádné pole\n"
         "a nežádá žádnou akci (překlep jako \"pripojit\" nebo \"hsot.ADRESA\", nebo -h\n"
         "mezi jinými), je na standardním chybovém výstupu uveden jako přeskočený,\n"
         "jen svým klíčem, pokud nějaký má; pak nic neproběhne, ani akce zadaná vedle\n"
         "něj, a návratový kód je 1.\n"
         "\n"
         "Bez parametrů se otevře okno. S parametry program skončí sám.\n" +
         usageWithoutWindow() +
         "Nic zde zadaného se neukládá: zavření toho okna uloží jen pole, která\n"
         "jste v něm změnili.\n" +
         usagePlaces() +
         "\n"
         "Router se přihlásí: na výzvu končící \"login:\" dostane jméno, na výzvu\n"
         "končící \"password:\" heslo, každé nejvýš jednou; výzva shellu končí řádek\n"
         "znakem \"]$\", \">\", \"#\" nebo \"$\". Router bez přihlášení je připraven, když\n"
         "jeho výzva vydrží 1 s beze změny. Zeptá-li se router po hesle znovu na\n"
         "přihlášení, jméno nebo heslo odmítl a program to znovu nezkouší.\n"
         "\n"
         "Návratový kód:\n"
         "  0  každá akce proběhla a výzva routeru se vrátila (nebo žádná nebyla\n"
         "     zadána)\n"
         "  1  jiná chyba (uložené nastavení nejde přečíst, žádný parametr nic\n"
         "     nedělá, pro okno není displej)\n"
         "  2  spojení se nepodařilo (odmítnuto, neznámý název, žádná odpověď do 10 s)\n"
         "  3  router nebyl včas připraven (žádná výzva po připojení)\n"
         "  4  výzva routeru se po akci včas nevrátila\n"
         "  5  router ukončil spojení dřív, než akce skončila\n"
         "  6  router odmítl jméno nebo heslo (zeptal se znovu na přihlášení); znovu\n"
         "     se to nezkouší\n";
}

}  // namespace cmdline
