#pragma once
// What router control needs of the window: the three login fields, the two
// action buttons (their enabled state is the router's readiness), the
// transcript, the beep and the messages.
#include <QByteArray>
#include <QString>

namespace router {

class RouterPanel {
 public:
  virtual ~RouterPanel() = default;

  virtual QString host() const = 0;      // hostitel
  virtual QString userName() const = 0;  // jmeno
  virtual QString password() const = 0;  // heslo
  virtual void setHost(const QString& text) = 0;
  virtual void setUserName(const QString& text) = 0;
  virtual void setPassword(const QString& text) = 0;

  virtual bool restartEnabled() const = 0;  // btnConnect
  virtual void setRestartEnabled(bool enabled) = 0;
  virtual void setStopEnabled(bool enabled) = 0;  // btnDisconnect

  virtual void appendTranscript(const QByteArray& piece) = 0;
  virtual void beep() = 0;

  // The modal "Error" box with the two connection lines.
  virtual void showConnectionMessage() = 0;
  // The default error report.
  virtual void reportError(const QString& message) = 0;
};

}  // namespace router
