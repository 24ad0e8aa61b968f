#include "fake_router.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace testing_support {

FakeRouter::FakeRouter() : FakeRouter(Script()) {}

FakeRouter::FakeRouter(Script script) : script_(std::move(script)) {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &FakeRouter::onConnection);
}

FakeRouter::~FakeRouter() = default;

quint16 FakeRouter::port() const { return server_.serverPort(); }

void FakeRouter::onConnection() {
  while (QTcpSocket* next = server_.nextPendingConnection()) {
    if (socket_) socket_->deleteLater();
    socket_ = next;
    ++connections_;
    linesThisConnection_ = 0;
    pending_.clear();
    received_.clear();
    connect(socket_, &QTcpSocket::readyRead, this, &FakeRouter::onReadable);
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
  while ((end = pending_.indexOf("\r\n")) >= 0) {
    const QByteArray line = pending_.left(end);
    pending_.remove(0, end + 2);
    onLine(line);
  }
}

void FakeRouter::onLine(const QByteArray& line) {
  lines_.append(line);
  ++linesThisConnection_;
  if (linesThisConnection_ == 1) {
    send(script_.passwordPrompt);
  } else if (linesThisConnection_ == 2) {
    if (script_.closeAfterLogin) {
      closeConnection();
    } else {
      send(script_.prompt);
    }
  } else if (script_.promptAfterCommands) {
    send(script_.prompt);
  }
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
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

}  // namespace testing_support
