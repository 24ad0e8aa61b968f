#include "router/router_control.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <vector>

#include "router/reply_scanner.h"
#include "router/router_flags.h"

namespace router {

QString waitEndMessage(WaitEnd end) {
  switch (end) {
    case WaitEnd::TimedOut:
      return QStringLiteral("Router neposlal výzvu včas");
    case WaitEnd::ConnectionEnded:
      return QStringLiteral("Router ukončil spojení");
    case WaitEnd::Done:
    case WaitEnd::WindowClosed:
      break;
  }
  return {};
}

RouterControl::RouterControl(RouterPanel& panel, TelnetClient& client, QObject* parent)
    : QObject(parent), panel_(panel), client_(client) {
  connect(&client_, &TelnetClient::pieceReceived, this, &RouterControl::handlePiece);
  connect(&client_, &TelnetClient::connectionEnded, this, &RouterControl::connectionEnded);
}

bool RouterControl::connectToRouter() {
  const QString host = panel_.host();
  try {
    client_.connectToRouter(host, port_, kConnectTimeoutMs);
  } catch (const TelnetError&) {
    panel_.showConnectionMessage();
    return false;
  }
  connectedHost_ = host;
  promptsOwed_ = 0;
  // Ready means this connection's prompt: buttons left on from a connection
  // the router ended would type the commands into the new login prompt.
  panel_.setRestartEnabled(false);
  panel_.setStopEnabled(false);
  return true;
}

void RouterControl::handlePiece(const QByteArray& piece) {
  panel_.appendTranscript(piece);
  const std::string_view text(piece.constData(), static_cast<std::size_t>(piece.size()));
  if (promptsOwed_ > 0) promptsOwed_ = std::max(0, promptsOwed_ - countPrompts(text));
  try {
    switch (scanReply(text)) {
      case Reply::SendUserName:
        client_.sendLine(panel_.userName());
        break;
      case Reply::SendPassword:
        client_.sendLine(panel_.password());
        break;
      case Reply::Prompt:
        panel_.setRestartEnabled(true);
        panel_.setStopEnabled(true);
        promptPending = false;
        break;
      case Reply::None:
        break;
    }
  } catch (const std::exception&) {
    // The login can go no further on a connection we cannot write to: end
    // it, so that no wait is left hanging on a router that stays silent.
    if (client_.isConnected()) {
      client_.disconnectFromRouter();
      emit connectionEnded();
    }
  }
  emit stateChanged();
}

WaitEnd RouterControl::restart() { return runAction(true); }

WaitEnd RouterControl::stop() { return runAction(false); }

WaitEnd RouterControl::runAction(bool isRestart) {
  const auto setEnabled = [&](bool enabled) {
    if (isRestart) {
      panel_.setRestartEnabled(enabled);
    } else {
      panel_.setStopEnabled(enabled);
    }
  };
  setEnabled(false);
  if (serialUsed) {
    panel_.beep();
    setEnabled(true);
    return WaitEnd::Done;
  }
  const std::vector<QByteArray> lines =
      isRestart ? std::vector<QByteArray>{"killall dial", "killall pppd", "dial &"}
                : std::vector<QByteArray>{"killall dial", "killall pppd"};
  for (const QByteArray& line : lines) {
    client_.sendLine(line);
    ++promptsOwed_;
  }
  promptPending = true;
  const WaitEnd end = waitUntil([] { return !promptPending; });
  setEnabled(true);
  return end;
}

WaitEnd RouterControl::waitUntilReady() {
  return waitUntil([this] { return panel_.restartEnabled(); });
}

WaitEnd RouterControl::waitForCommandsDone() {
  return waitUntil([this] { return promptsOwed_ == 0; });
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
  connect(this, &RouterControl::waitsAborted, &loop, [&] { finish(WaitEnd::WindowClosed); });
  connect(&limit, &QTimer::timeout, &loop, [&] { finish(WaitEnd::TimedOut); });
  limit.start(waitLimit_);
  loop.exec();
  return end;
}

void RouterControl::disconnectFromRouter() {
  client_.disconnectFromRouter();
  connectedHost_.clear();
}

void RouterControl::abortWaits() { emit waitsAborted(); }

}  // namespace router
