#pragma once
// The window as router control sees it (or the fields of a run without
// one): the three login fields, the transcript, the beep and the messages.
#include <QByteArray>
#include <QString>

namespace router {

class RouterWindow {
 public:
  virtual ~RouterWindow() = default;

  // The user name and the password are 8-bit text in the system's code
  // page, as the router is sent them: a parameter's bytes go through as
  // given (a password need not be valid UTF-8).
  virtual QString host() const = 0;         // hostitel
  virtual QByteArray userName() const = 0;  // jmeno
  virtual QByteArray password() const = 0;  // heslo
  virtual void setHost(const QString& text) = 0;
  virtual void setUserName(const QByteArray& text) = 0;
  virtual void setPassword(const QByteArray& text) = 0;

  virtual void appendTranscript(const QByteArray& piece) = 0;
  virtual void beep() = 0;

  // The modal "Error" box with the two connection lines and `reason`, the
  // line that says which failure it was.
  virtual void showConnectionMessage(const QString& reason) = 0;
  // The default error report.
  virtual void reportError(const QString& message) = 0;
};

}  // namespace router
