#include "router/telnet_client.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "router/background_lookup.h"
#include "router/quick_ack.h"

namespace router {

namespace {

// A router on a home network is reached by IPv4 where it has both.
QHostAddress preferredAddress(const std::vector<std::string>& addresses) {
  for (const std::string& text : addresses) {
    const QHostAddress address(QString::fromStdString(text));
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return address;
  }
  return QHostAddress(QString::fromStdString(addresses.front()));
}

ConnectionFailure failureOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return ConnectionFailure::Refused;
    case QAbstractSocket::HostNotFoundError:
      return ConnectionFailure::NameNotFound;
    case QAbstractSocket::SocketTimeoutError:
      return ConnectionFailure::NoAnswer;
    default:
      return ConnectionFailure::Other;
  }
}

}  // namespace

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
  // An attempt still running counts too: it goes on untouched.
  if (abandon_ || socket_.state() != QAbstractSocket::UnconnectedState) {
    throw ConnectionFailed(ConnectionFailure::AlreadyConnected, "Already connected");
  }
  if (host.trimmed().isEmpty()) throw ConnectionFailed(ConnectionFailure::NoAddress, "No address");
  codec_.reset();
  awaitConnection(host, port, timeoutMs);
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  acknowledgeAtOnce(socket_.socketDescriptor());
  // What came while connecting goes out once the caller is ready for it.
  QMetaObject::invokeMethod(this, &TelnetClient::readPieces, Qt::QueuedConnection);
}

void TelnetClient::awaitConnection(const QString& host, quint16 port, int timeoutMs) {
  enum class Outcome { Pending, Connected, Failed, Abandoned };
  Outcome outcome = Outcome::Pending;
  ConnectionFailure failure = ConnectionFailure::Other;
  std::string why;
  QEventLoop loop;
  // The first outcome wins; the socket may report again as it is aborted.
  const auto end = [&](Outcome reached, ConnectionFailure kind = ConnectionFailure::Other,
                       std::string reason = {}) {
    if (outcome != Outcome::Pending) return;
    outcome = reached;
    failure = kind;
    why = std::move(reason);
    loop.quit();
  };
  connect(&socket_, &QTcpSocket::connected, &loop, [&] { end(Outcome::Connected); });
  connect(&socket_, &QAbstractSocket::errorOccurred, &loop,
          [&](QAbstractSocket::SocketError error) {
            end(Outcome::Failed, failureOf(error), socket_.errorString().toStdString());
          });
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);
  std::unique_ptr<BackgroundLookup> lookup;
  bool lookingUp = false;
  connect(&limit, &QTimer::timeout, &loop, [&] {
    if (lookingUp) {
      end(Outcome::Failed, ConnectionFailure::LookupTimedOut, "Host lookup timed out");
    } else {
      end(Outcome::Failed, ConnectionFailure::NoAnswer, "Connection timed out");
    }
  });
  abandon_ = [&] { end(Outcome::Abandoned); };
  limit.start(timeoutMs);
  // A failure may come at once.
  if (const QHostAddress address(host); !address.isNull()) {
    socket_.connectToHost(address, port);
  } else {
    lookingUp = true;
    lookup = std::make_unique<BackgroundLookup>(QUrl::toAce(host).toStdString());
    connect(lookup.get(), &BackgroundLookup::finished, &loop, [&](const HostAddresses& found) {
      lookingUp = false;
      if (found.addresses.empty()) {
        end(Outcome::Failed, lookupFailure(found.failure), found.failure);
      } else {
        socket_.connectToHost(preferredAddress(found.addresses), port);
      }
    });
  }
  if (outcome == Outcome::Pending) loop.exec();
  abandon_ = nullptr;
  if (outcome == Outcome::Connected) return;
  abortQuietly();
  if (outcome == Outcome::Abandoned) throw ConnectionAbandoned();
  throw ConnectionFailed(failure, why);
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
  // Not before connectToRouter has returned: its caller sets up for the new
  // connection first.
  if (abandon_) return;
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
