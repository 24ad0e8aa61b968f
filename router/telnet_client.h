#pragma once
// The Telnet client on a QTcpSocket: connects with a time limit, hands
// every read to pieceReceived with the Telnet commands removed and answers
// them at once, sends lines.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <functional>

#include "router/telnet_codec.h"
#include "router/telnet_error.h"

namespace router {

class TelnetClient : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxPiece = 32768;  // bytes taken by one read
  // Negotiation answers left unsent beyond this are dropped (see readPieces).
  static constexpr qint64 kMaxUnsentAnswers = 65536;

  explicit TelnetClient(QObject* parent = nullptr);
  ~TelnetClient() override;

  // Returns once connected or failed, running the event loop meanwhile so
  // that the window keeps working. `timeoutMs` covers the host name's
  // look-up too. Throws ConnectionFailed, with which failure it was and the
  // system's own words, when the address is empty, the host cannot be
  // resolved, refuses, does not answer in time, or when this client is still
  // connected or connecting; ConnectionAbandoned after abandonConnecting.
  void connectToRouter(const QString& host, quint16 port, int timeoutMs);

  // Ends a connection attempt that is running; harmless when none is.
  void abandonConnecting();

  // Sends `text` followed by CR LF; throws TelnetError when not connected.
  void sendLine(const QByteArray& text);

  // Ends the connection; harmless when not connected.
  void disconnectFromRouter();

  bool isConnected() const;

 signals:
  // One read: may be empty (commands only). The router's end of the
  // connection brings one last empty piece, then connectionEnded.
  void pieceReceived(const QByteArray& piece);
  void connectionEnded();

 private:
  // Runs the event loop until connected; throws as connectToRouter does.
  void awaitConnection(const QString& host, quint16 port, int timeoutMs);
  void readPieces();
  void onDisconnected();
  void abortQuietly();

  QTcpSocket socket_;
  TelnetCodec codec_;
  bool closingByUs_ = false;
  std::function<void()> abandon_;  // set while an attempt runs
};

}  // namespace router
