#include "router/telnet_client.h"

#include <QEventLoop>
#include <QTimer>
#include <string>

#include "router/quick_ack.h"

namespace router {

TelnetClient::TelnetClient(QObject* parent) : QObject(parent), socket_(this) {
  // A router that floods must not fill memory behind our back.
  socket_.setReadBufferSize(4 * kMaxPiece);
  connect(&socket_, &QTcpSocket::readyRead, this, &TelnetClient::readPieces);
  connect(&socket_, &QTcpSocket::disconnected, this, &TelnetClient::onDisconnected);
}

// Hanging up from here must not deliver the last piece to an owner that is
// being destroyed.
TelnetClient::~TelnetClient() {
  socket_.disconnect(this);
  socket_.abort();
}

void TelnetClient::connectToRouter(const QString& host, quint16 port, int timeoutMs) {
  if (socket_.state() != QAbstractSocket::UnconnectedState) {
    throw TelnetError("Already connected.");
  }
  codec_.reset();
  awaitConnection(host, port, timeoutMs);
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  acknowledgeAtOnce(socket_.socketDescriptor());
}

void TelnetClient::awaitConnection(const QString& host, quint16 port, int timeoutMs) {
  enum class Outcome { Pending, Connected, Failed, Abandoned };
  Outcome outcome = Outcome::Pending;
  std::string why;
  QEventLoop loop;
  // The first outcome wins; the socket may report again as it is aborted.
  const auto end = [&](Outcome reached, std::string reason = {}) {
    if (outcome != Outcome::Pending) return;
    outcome = reached;
    why = std::move(reason);
    loop.quit();
  };
  connect(&socket_, &QTcpSocket::connected, &loop, [&] { end(Outcome::Connected); });
  connect(&socket_, &QAbstractSocket::errorOccurred, &loop,
          [&] { end(Outcome::Failed, socket_.errorString().toStdString()); });
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);
  connect(&limit, &QTimer::timeout, &loop, [&] {
    end(Outcome::Failed, socket_.state() == QAbstractSocket::HostLookupState
                             ? "Host lookup timed out"
                             : "Connection timed out");
  });
  abandon_ = [&] { end(Outcome::Abandoned); };
  limit.start(timeoutMs);
  // The name is looked up on a thread of Qt's; a failure may also come at once.
  socket_.connectToHost(host, port);
  if (outcome == Outcome::Pending) loop.exec();
  abandon_ = nullptr;
  if (outcome == Outcome::Connected) return;
  abortQuietly();
  if (outcome == Outcome::Abandoned) throw ConnectionAbandoned();
  throw TelnetError(why);
}

void TelnetClient::abandonConnecting() {
  if (abandon_) abandon_();
}

void TelnetClient::sendLine(const QByteArray& text) {
  if (socket_.state() != QAbstractSocket::ConnectedState) throw TelnetError("Not Connected");
  const std::string line = TelnetCodec::encodeLine(std::string_view(text.constData(), text.size()));
  if (socket_.write(line.data(), static_cast<qint64>(line.size())) !=
      static_cast<qint64>(line.size())) {
    throw TelnetError(socket_.errorString().toStdString());
  }
  socket_.flush();
}

void TelnetClient::disconnectFromRouter() {
  if (socket_.state() != QAbstractSocket::UnconnectedState) abortQuietly();
}

// Our own hang-up is no end of the connection by the router: no last piece.
void TelnetClient::abortQuietly() {
  closingByUs_ = true;
  socket_.abort();
  closingByUs_ = false;
}

bool TelnetClient::isConnected() const {
  return socket_.state() == QAbstractSocket::ConnectedState;
}

void TelnetClient::readPieces() {
  std::string data;
  std::string answers;
  // Each read is one piece; the handler may run nested event loops, so the
  // socket is read again only after it has returned.
  while (socket_.bytesAvailable() > 0) {
    const QByteArray raw = socket_.read(kMaxPiece);
    if (raw.isEmpty()) break;
    acknowledgeAtOnce(socket_.socketDescriptor());
    data.clear();
    answers.clear();
    codec_.decode(std::string_view(raw.constData(), raw.size()), data, answers);
    // A router that asks faster than it reads our answers would make them
    // pile up here without end: while too many wait unsent, it gets none.
    if (!answers.empty() && socket_.state() == QAbstractSocket::ConnectedState &&
        socket_.bytesToWrite() < kMaxUnsentAnswers) {
      socket_.write(answers.data(), static_cast<qint64>(answers.size()));
      socket_.flush();
    }
    emit pieceReceived(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
  }
}

void TelnetClient::onDisconnected() {
  if (closingByUs_) return;
  readPieces();
  emit pieceReceived(QByteArray());
  emit connectionEnded();
}

}  // namespace router
