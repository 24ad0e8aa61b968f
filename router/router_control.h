#pragma once
// Router control: the connection, the answers to the login dialogue, the
// prompt, and the two actions (restart and stop the dial-up).
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "router/connection_failure.h"
#include "router/last_line.h"
#include "router/login_dialogue.h"
#include "router/router_window.h"
#include "router/shell_progress.h"
#include "router/telnet_client.h"

namespace router {

// No router answers later than this; a wait that runs out tells the user.
inline constexpr std::chrono::milliseconds kRouterWaitLimit{30000};

enum class WaitEnd {
  Done,             // the prompt (or readiness) came; or the action only beeped
  TimedOut,         // nothing within the limit
  ConnectionEnded,  // the router ended the connection, or there was none
  LoginRefused,     // the router refused the user name or the password
  WindowClosed,     // the window closed while waiting
};

// The Czech sentence that tells the user why a wait ended; empty for Done
// and WindowClosed.
QString waitEndMessage(WaitEnd end);

class RouterControl : public QObject {
  Q_OBJECT
 public:
  // Drives `client`, which it does not own (the window holds it).
  RouterControl(RouterWindow& window, TelnetClient& client, QObject* parent = nullptr);

  // Tests run their routers on other ports and with shorter waits.
  void setPort(quint16 port) { port_ = port; }
  void setWaitLimit(std::chrono::milliseconds limit) { waitLimit_ = limit; }

  // "&Spojit": false when the attempt failed, after the connection message
  // has been shown, or when the window closed during it. The window keeps
  // working meanwhile.
  bool connectToRouter();

  // One received piece: transcript, then the login dialogue.
  void handlePiece(const QByteArray& piece);

  // "&Připojit / restart" and "&Odpojit". On a connection that has ended
  // they send nothing and end with ConnectionEnded. When an earlier action's
  // wait ran out and its lines may still be queued in the router's shell,
  // these wait for them before sending their own.
  WaitEnd restart();
  WaitEnd stop();

  // Ready: this connection's prompt has been seen. Every new connection
  // and the end of every connection clear it; every prompt sets it.
  bool isReady() const { return ready_; }
  // Waits until the router is ready.
  WaitEnd waitUntilReady();

  // An action has sent its lines and waits for the router's prompt.
  bool promptPending() const { return promptPending_; }

  // The modem's serial port has been opened and given the echo-off command:
  // from then on the router actions only beep. Nothing clears it.
  void markSerialUsed() { serialUsed_ = true; }
  bool serialUsed() const { return serialUsed_; }

  // An action ends at the first prompt, but the router's shell may still
  // have commands of it queued, and hanging up now would drop them (the
  // restart's "dial &" above all). Waits until the shell has taken the last
  // line sent (see ShellProgress).
  WaitEnd waitForCommandsDone();

  void disconnectFromRouter();
  bool isConnected() const { return client_.isConnected(); }
  QString connectedHost() const { return connectedHost_; }
  // Why the last connection attempt failed: the connection message's third
  // line (connectionFailureLine).
  QString connectionFailure() const { return connectionFailure_; }
  // The last line the router sent that held more than blanks.
  const LastLine& lastLine() const { return lastLine_; }

  // The window is closing: every running wait ends, a connection attempt
  // too.
  void abortWaits();

 signals:
  // At every new connection and at its end (false) and at every prompt
  // (true), also when the value stays: what follows readiness comes back on
  // at each prompt.
  void readinessSet(bool ready);
  void stateChanged();     // after each piece has been handled
  void connectionEnded();  // the router ended it, or a send to it failed
  // The router refused the login; the connection has been ended. A wait
  // that runs says so to its caller; with none running, the window is told.
  void loginRefused();
  void waitsAborted();

 private:
  WaitEnd runAction(bool isRestart);
  WaitEnd waitUntil(const std::function<bool()>& done);
  void follow(const DialogueStep& step);      // does what the dialogue says
  void promptSeen(const std::string& shown);  // the shell is ready
  void setReady(bool ready);
  void connectionLost();  // the connection has ended: not ready, waits told
  void refused();

  RouterWindow& window_;
  TelnetClient& client_;
  quint16 port_ = kTelnetPort;
  std::chrono::milliseconds waitLimit_ = kRouterWaitLimit;
  QString connectedHost_;
  LoginDialogue dialogue_;
  QTimer dialogueWait_;  // the one wait the dialogue asked for
  bool ready_ = false;
  bool promptPending_ = false;
  bool serialUsed_ = false;
  int actionsWaiting_ = 0;  // actions inside their wait for the prompt
  int waitsRunning_ = 0;    // waits of any kind, nested ones too
  // An action's wait ran out: its lines may still be queued in the shell.
  bool linesMayBeQueued_ = false;
  QString connectionFailure_;
  LastLine lastLine_;
  std::string shellPrompt_;  // as the shell last showed it
  ShellProgress shell_;      // the shell with the last action's lines
};

}  // namespace router
