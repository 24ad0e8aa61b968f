/*
 * Turns received bytes into lines, queues them in typedAhead_ and answers them one at a time. The
 * first two lines of a connection go to the login dialogue and later ones are commands, which may
 * occupy commandTimer_ before they finish. Everything runs from Qt signals, so a test must keep
 * the event loop turning, for instance with waitFor().
 */
#include "fake_router.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace testing_support {

namespace {

// The client's answers to a WILL or DO go out with the line it sends next.
QByteArray withoutNegotiation(QByteArray line) {
  // Telnet negotiation is three bytes: 255, a verb from 251 to 254, and an option. FF FB 01 before
  // "admin" is cut out, leaving "admin"; the search resumes at the same index because the rest has
  // moved up.
  for (qsizetype at = line.indexOf('\xff'); at >= 0 && at + 2 < line.size();
       at = line.indexOf('\xff', at)) {
    const auto verb = static_cast<unsigned char>(line[at + 1]);
    if (verb >= 251 && verb <= 254) {
      line.remove(at, 3);
    } else {
      ++at;
    }
  }
  return line;
}

}  // namespace

FakeRouter::FakeRouter() : FakeRouter(Script()) {}

FakeRouter::FakeRouter(Script script) : script_(std::move(script)) {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &FakeRouter::onConnection);
  commandTimer_.setSingleShot(true);
  connect(&commandTimer_, &QTimer::timeout, this, [this] {
    // The finished command is recorded and prompted before the next line is taken, since
    // takeLines() may overwrite running_.
    finishCommand(running_);
    takeLines();
  });
}

// The sockets die with the server, after the members their signals reach.
FakeRouter::~FakeRouter() {
  for (QTcpSocket* socket : server_.findChildren<QTcpSocket*>()) socket->disconnect(this);
}

quint16 FakeRouter::port() const { return server_.serverPort(); }

void FakeRouter::onConnection() {
  while (QTcpSocket* next = server_.nextPendingConnection()) {
    // The newest connection replaces the old one and resets the per-connection state; lines_ and
    // the connection count carry on.
    if (socket_) socket_->deleteLater();
    socket_ = next;
    ++connections_;
    linesThisConnection_ = 0;
    promptsShown_ = 0;
    pending_.clear();
    received_.clear();
    typedAhead_.clear();
    commandTimer_.stop();
    connect(socket_, &QTcpSocket::readyRead, this, &FakeRouter::onReadable);
    // The hang-up ends the shell: what it had not taken is lost.
    connect(socket_, &QTcpSocket::disconnected, this, [this, socket = socket_] {
      // A late hang-up of a replaced socket must not clear the new connection's queue.
      if (socket != socket_) return;
      typedAhead_.clear();
      commandTimer_.stop();
    });
    send(script_.greeting);
  }
}

void FakeRouter::onReadable() {
  auto* socket = qobject_cast<QTcpSocket*>(sender());
  if (socket != socket_) return;
  const QByteArray chunk = socket_->readAll();
  received_ += chunk;
  pending_ += chunk;
  qsizetype end;
  // An incomplete line stays in pending_ until its CR LF arrives in a later chunk.
  while ((end = pending_.indexOf("\r\n")) >= 0) {
    typedAhead_.append(withoutNegotiation(pending_.left(end)));
    pending_.remove(0, end + 2);
  }
  takeLines();
}

// The shell takes one line at a time, each when the one before is done.
void FakeRouter::takeLines() {
  // While a command is running the queue waits; the timer's handler calls this again.
  while (!typedAhead_.isEmpty() && !commandTimer_.isActive()) {
    const QByteArray line = typedAhead_.takeFirst();
    if (linesThisConnection_ < 2) {
      answerLogin(line);
      continue;
    }
    if (script_.echo) send(line + "\r\n");
    if (script_.commandMs <= 0) {
      finishCommand(line);
      continue;
    }
    running_ = line;
    commandTimer_.start(script_.commandMs);
  }
}

void FakeRouter::answerLogin(const QByteArray& line) {
  lines_.append(line);
  if (++linesThisConnection_ == 1) {
    send(script_.passwordPrompt);
  } else if (script_.closeAfterLogin) {
    closeConnection();
  } else {
    sendPrompt();
  }
}

void FakeRouter::finishCommand(const QByteArray& line) {
  lines_.append(line);
  ++linesThisConnection_;
  // The running line has already left the queue, so only waiting lines hold back the prompt. With
  // promptOnlyWhenIdle, three commands arriving together get one prompt, after the third.
  if (script_.promptAfterCommands && !(script_.promptOnlyWhenIdle && !typedAhead_.isEmpty())) {
    sendPrompt();
  }
}

void FakeRouter::sendPrompt() {
  ++promptsShown_;
  send(script_.numberedPrompts ? "r" + QByteArray::number(promptsShown_) + "> " : script_.prompt);
}

void FakeRouter::send(const QByteArray& bytes) {
  if (!socket_ || bytes.isEmpty()) return;
  socket_->write(bytes);
  socket_->flush();
}

void FakeRouter::closeConnection() {
  if (!socket_) return;
  socket_->flush();
  socket_->disconnectFromHost();
}

bool FakeRouter::waitFor(const std::function<bool()>& done, int ms) {
  const QDeadlineTimer deadline(ms);
  // The condition is tested before the deadline, so one that already holds succeeds even with ms
  // at 0.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

}  // namespace testing_support
