#pragma once
// The window as router control sees it, with everything it is asked kept.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "router/router_window.h"

namespace testing_support {

class FakeRouterWindow : public router::RouterWindow {
 public:
  QString hostText = QStringLiteral("127.0.0.1");
  QByteArray user = "admin";
  QByteArray pass = "secret";
  QByteArray transcript;
  int beeps = 0;
  int connectionMessages = 0;
  QStringList connectionReasons;
  QStringList errors;
  // Runs as router control reads the user name to send it.
  std::function<void()> onUserNameRead;

  QString host() const override { return hostText; }
  QByteArray userName() const override {
    if (onUserNameRead) onUserNameRead();
    return user;
  }
  QByteArray password() const override { return pass; }
  void setHost(const QString& t) override { hostText = t; }
  void setUserName(const QByteArray& t) override { user = t; }
  void setPassword(const QByteArray& t) override { pass = t; }
  void appendTranscript(const QByteArray& piece) override { transcript += piece + "\r\n"; }
  void beep() override { ++beeps; }
  void showConnectionMessage(const QString& reason) override {
    ++connectionMessages;
    connectionReasons << reason;
  }
  void reportError(const QString& m) override { errors << m; }
};

}  // namespace testing_support
