#pragma once
// A scripted router on loopback for tests: a real TCP server that answers
// the login dialogue the way a router's Telnet shell does.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

namespace testing_support {

class FakeRouter : public QObject {
  Q_OBJECT
 public:
  struct Script {
    QByteArray greeting = "router login: ";
    QByteArray passwordPrompt = "Password: ";
    QByteArray prompt = "[router /]$ ";
    bool promptAfterCommands = true;  // each command line is answered by the prompt
    bool closeAfterLogin = false;     // ends the connection instead of the first prompt
    // The shell echoes each command line as it takes it.
    bool echo = false;
    // Each command line takes this long before its prompt; lines typed
    // ahead wait their turn, and are lost when the connection ends first.
    int commandMs = 0;
    // One prompt for lines typed ahead: none while another line waits.
    bool promptOnlyWhenIdle = false;
    // The prompt changes from line to line: "r1> ", "r2> ", … (`prompt` unused).
    bool numberedPrompts = false;
  };

  FakeRouter();
  explicit FakeRouter(Script script);
  ~FakeRouter() override;

  quint16 port() const;
  Script& script() { return script_; }

  // Every line answered (CR LF removed), in order, over all connections:
  // the login's at once, a command line once its command is done.
  const QList<QByteArray>& lines() const { return lines_; }
  // Every byte received on the current connection.
  const QByteArray& received() const { return received_; }
  int connections() const { return connections_; }

  void send(const QByteArray& bytes);
  void closeConnection();

  // Runs the event loop until `done` holds or `ms` have passed.
  static bool waitFor(const std::function<bool()>& done, int ms = 5000);

 private:
  void onConnection();
  void onReadable();
  void takeLines();
  void answerLogin(const QByteArray& line);
  void finishCommand(const QByteArray& line);
  void sendPrompt();

  Script script_;
  QTcpServer server_;
  QTcpSocket* socket_ = nullptr;
  QByteArray pending_;
  QList<QByteArray> typedAhead_;  // lines received, not yet taken
  QTimer commandTimer_;           // the command running, when it takes time
  QByteArray running_;
  QByteArray received_;
  QList<QByteArray> lines_;
  int connections_ = 0;
  int linesThisConnection_ = 0;
  int promptsShown_ = 0;
};

}  // namespace testing_support
