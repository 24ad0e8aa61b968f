#include "app/messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <string>

#include "app/toolkit_messages.h"
#include "cmdline/standard_error.h"
#include "ostrel_version.h"

namespace app {

namespace {

MessageRoute& currentRoute() {
  static MessageRoute route = standardErrorRoute();
  return route;
}

}  // namespace

void routeMessages(MessageRoute route) { currentRoute() = std::move(route); }

MessageRoute standardErrorRoute() { return {printToStandardError, {}}; }

void reportToStandardError() {
  routeMessages(standardErrorRoute());
  handleToolkitMessages(ToolkitMessages::CriticalOnly);
}

void printNoWindow(const char* why) {
  cmdline::writeToStandardError(std::string(why) +
                                " (give parameters for an unattended run, see --help)");
}

void showMessage(const Message& message) {
  if (currentRoute().show) currentRoute().show(message);
}

void printToStandardError(const Message& message) {
  // The caption is the box's: on standard error the program's name stands
  // first on every line, whatever box the message would have been.
  cmdline::writeToStandardError(message.text.toUtf8().toStdString());
}

QString applicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  // The first dot counts: "/opt/Ostrel_CDMA.x.bin" becomes "Ostrel_cdma", and ".profile" leaves an
  // empty name.
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString withFinalDot(const QString& message) {
  // Compared by character code: a final letter or digit gets a dot, a final "." or ")" does not.
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

namespace {

QString currentTitle() {
  return applicationTitle(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                       : QString::fromLatin1(ostrel::kProgramName));
}

}  // namespace

void reportError(const QString& message) {
  showMessage({currentTitle(), withFinalDot(message), MessageIcon::Error});
}

bool askYesNo(const QString& question) {
  const Message message{currentTitle(), question, MessageIcon::Question};
  if (currentRoute().ask) return currentRoute().ask(message);
  showMessage(message);
  return false;
}

void showNotice(const QString& message, const QString& unbroken) {
  showMessage({currentTitle(), message, MessageIcon::Information, unbroken});
}

QString unbreakable(const QString& text) {
  constexpr char16_t kNoBreakSpace = 0x00A0, kWordJoiner = 0x2060;
  QString kept;
  // Each unit yields at most two: "a b" becomes a, joiner, no-break space, joiner, b, five units
  // from three.
  kept.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (i > 0 && !c.isLowSurrogate()) kept += QChar(kWordJoiner);  // a pair stays one character
    kept += c == QLatin1Char(' ') ? QChar(kNoBreakSpace) : c;
  }
  return kept;
}

void showConnectionMessage(const QString& reason) {
  showMessage({QStringLiteral("Error"),
               QStringLiteral("Vypršel čas spojení\r\nProvedte kontrolu parametru\r\n") + reason,
               MessageIcon::Stop});
}

}  // namespace app
