#include "router/router_control.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <vector>

namespace router {

QString waitEndMessage(WaitEnd end) {
  switch (end) {
    case WaitEnd::TimedOut:
      return QStringLiteral("Router neposlal výzvu včas");
    case WaitEnd::ConnectionEnded:
      return QStringLiteral("Router ukončil spojení");
    case WaitEnd::LoginRefused:
      return QStringLiteral("Router odmítl jméno nebo heslo");
    case WaitEnd::Done:
    case WaitEnd::WindowClosed:
      break;
  }
  return {};
}

RouterControl::RouterControl(RouterWindow& window, TelnetClient& client, QObject* parent)
    : QObject(parent), window_(window), client_(client) {
  connect(&client_, &TelnetClient::pieceReceived, this, &RouterControl::handlePiece);
  connect(&client_, &TelnetClient::connectionEnded, this, &RouterControl::connectionLost);
  dialogueWait_.setSingleShot(true);
  dialogueWait_.setTimerType(Qt::PreciseTimer);
  connect(&dialogueWait_, &QTimer::timeout, this, [this] { follow(dialogue_.waitOver()); });
}

bool RouterControl::connectToRouter() {
  const QString host = window_.host();
  connectionFailure_.clear();
  try {
    client_.connectToRouter(host, port_, kConnectTimeoutMs);
  } catch (const ConnectionAbandoned&) {
    return false;
  } catch (const ConnectionFailed& e) {
    connectionFailure_ = QString::fromStdString(connectionFailureLine(e.failure(), e.what()));
    window_.showConnectionMessage(connectionFailure_);
    return false;
  }
  connectedHost_ = host;
  dialogue_ = LoginDialogue();
  dialogueWait_.stop();
  linesMayBeQueued_ = false;
  lastLine_.clear();
  shellPrompt_.clear();
  shell_ = ShellProgress();
  // Ready means this connection's prompt.
  setReady(false);
  return true;
}

void RouterControl::handlePiece(const QByteArray& piece) {
  window_.appendTranscript(piece);
  const std::string_view text(piece.constData(), static_cast<std::size_t>(piece.size()));
  lastLine_.feed(text);
  shell_.feed(text);
  follow(dialogue_.feed(text));
}

void RouterControl::follow(const DialogueStep& step) {
  switch (step.wait) {
    case DialogueWait::Keep:
      break;
    case DialogueWait::Stop:
      dialogueWait_.stop();
      break;
    case DialogueWait::Settle:
    case DialogueWait::Still:
      dialogueWait_.start(waitTime(step.wait));
      break;
  }
  try {
    switch (step.event) {
      case DialogueEvent::SendUserName:
        client_.sendLine(window_.userName());
        break;
      case DialogueEvent::SendPassword:
        client_.sendLine(window_.password());
        break;
      case DialogueEvent::Prompt:
        promptSeen(step.prompt);
        break;
      case DialogueEvent::Refused:
        refused();
        return;
      case DialogueEvent::None:
        break;
    }
  } catch (const std::exception&) {
    // The login can go no further on a connection we cannot write to: end
    // it, so that no wait is left hanging on a router that stays silent.
    disconnectFromRouter();
    connectionLost();
  }
  emit stateChanged();
}

// Asked again after the credentials: another try would send the same
// ones, and routers that count failures lock the account.
void RouterControl::refused() {
  disconnectFromRouter();
  setReady(false);
  emit loginRefused();
  if (waitsRunning_ == 0) window_.reportError(waitEndMessage(WaitEnd::LoginRefused));
}

void RouterControl::promptSeen(const std::string& shown) {
  // A prompt whose line the echo completed in the same read shows nothing
  // of itself: the one seen before stays.
  if (!shown.empty()) shellPrompt_ = shown;
  promptPending_ = false;
  setReady(true);
}

void RouterControl::setReady(bool ready) {
  ready_ = ready;
  emit readinessSet(ready);
}

// Nothing is answered on a connection that has ended, and no action can
// run on it: readiness goes before the waits hear of the end.
void RouterControl::connectionLost() {
  dialogueWait_.stop();
  setReady(false);
  emit connectionEnded();
}

WaitEnd RouterControl::restart() { return runAction(true); }

WaitEnd RouterControl::stop() { return runAction(false); }

WaitEnd RouterControl::runAction(bool isRestart) {
  if (serialUsed_) {
    window_.beep();
    return WaitEnd::Done;
  }
  // Lines of an earlier action whose wait ran out may still be queued in the
  // router's shell: typed again, they would run twice. The shell must take
  // them first, within the same bound; if it does not, nothing is sent. After
  // an action that ended at its prompt nothing is queued (a router whose
  // prompt changes from line to line would never show the awaited one), and
  // a press during a running action's wait sends at once.
  if (linesMayBeQueued_ && actionsWaiting_ == 0 && !shell_.lastLineTaken() &&
      client_.isConnected()) {
    const WaitEnd queued = waitForCommandsDone();
    if (queued != WaitEnd::Done) return queued;
  }
  if (!client_.isConnected()) return WaitEnd::ConnectionEnded;
  const std::vector<QByteArray> lines =
      isRestart ? std::vector<QByteArray>{"killall dial", "killall pppd", "dial &"}
                : std::vector<QByteArray>{"killall dial", "killall pppd"};
  try {
    for (const QByteArray& line : lines) client_.sendLine(line);
  } catch (const TelnetError&) {
    // The router went between our look and the send.
    disconnectFromRouter();
    connectionLost();
    return WaitEnd::ConnectionEnded;
  }
  shell_.start(lines.back().toStdString(), lines.size(), shellPrompt_);
  promptPending_ = true;
  ++actionsWaiting_;
  const WaitEnd end = waitUntil([this] { return !promptPending_; });
  --actionsWaiting_;
  linesMayBeQueued_ = end == WaitEnd::TimedOut;
  return end;
}

WaitEnd RouterControl::waitUntilReady() {
  return waitUntil([this] { return ready_; });
}

WaitEnd RouterControl::waitForCommandsDone() {
  return waitUntil([this] { return shell_.lastLineTaken(); });
}

WaitEnd RouterControl::waitUntil(const std::function<bool()>& done) {
  if (done()) return WaitEnd::Done;
  if (!client_.isConnected()) return WaitEnd::ConnectionEnded;

  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);
  bool ended = false;
  WaitEnd end = WaitEnd::TimedOut;
  // The first reason to end wins: a nested wait may keep this loop from
  // returning for a while, and what happens meanwhile must not rewrite it.
  const auto finish = [&](WaitEnd why) {
    if (ended) return;
    ended = true;
    end = why;
    loop.quit();
  };
  connect(this, &RouterControl::stateChanged, &loop, [&] {
    if (done()) finish(WaitEnd::Done);
  });
  connect(this, &RouterControl::connectionEnded, &loop,
          [&] { finish(done() ? WaitEnd::Done : WaitEnd::ConnectionEnded); });
  connect(this, &RouterControl::loginRefused, &loop, [&] { finish(WaitEnd::LoginRefused); });
  connect(this, &RouterControl::waitsAborted, &loop, [&] { finish(WaitEnd::WindowClosed); });
  connect(&limit, &QTimer::timeout, &loop, [&] { finish(WaitEnd::TimedOut); });
  limit.start(waitLimit_);
  ++waitsRunning_;
  loop.exec();
  --waitsRunning_;
  return end;
}

void RouterControl::disconnectFromRouter() {
  dialogueWait_.stop();
  client_.disconnectFromRouter();
  connectedHost_.clear();
}

void RouterControl::abortWaits() {
  client_.abandonConnecting();
  emit waitsAborted();
}

}  // namespace router
