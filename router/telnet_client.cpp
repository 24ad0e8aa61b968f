#include "router/telnet_client.h"

#include <QNetworkProxy>
#include <string>

#include "router/quick_ack.h"

namespace router {

TelnetClient::TelnetClient(QObject* parent) : QObject(parent), socket_(this) {
  // A router that floods must not fill memory behind our back.
  socket_.setReadBufferSize(4 * kMaxPiece);
  // The router is on the local network: no proxy, and no look-up of the
  // system's proxy settings (a thread of its own) before every connection.
  socket_.setProxy(QNetworkProxy::NoProxy);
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
  socket_.connectToHost(host, port);
  if (!socket_.waitForConnected(timeoutMs)) {
    const std::string why = socket_.errorString().toStdString();
    abortQuietly();
    throw TelnetError(why);
  }
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  acknowledgeAtOnce(socket_.socketDescriptor());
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
