#include "app/messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

namespace app {

namespace {

MessageSink& currentSink() {
  static MessageSink sink;
  return sink;
}

QuestionSink& currentQuestionSink() {
  static QuestionSink sink;
  return sink;
}

void showModalBox(const Message& message) {
  // Windows draws its error icon as the stop sign: one icon serves both.
  const auto icon =
      message.icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::Critical;
  QMessageBox box(icon, message.caption, message.text, QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace

void setMessageSink(MessageSink sink) { currentSink() = std::move(sink); }

void setQuestionSink(QuestionSink sink) { currentQuestionSink() = std::move(sink); }

void showMessage(const Message& message) {
  if (currentSink()) {
    currentSink()(message);
  } else {
    showModalBox(message);
  }
}

void printToStandardError(const Message& message) {
  QString text = message.text;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\n'), QLatin1String("\n  "));
  const QByteArray line =
      (message.caption + QLatin1String(": ") + text + QLatin1Char('\n')).toLocal8Bit();
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

QString applicationTitle(const QString& executablePath) {
  QString name = QFileInfo(executablePath).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString withFinalDot(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

namespace {

QString currentTitle() {
  return applicationTitle(QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                       : QStringLiteral("Ostrel_CDMA"));
}

}  // namespace

void reportError(const QString& message) {
  showMessage({currentTitle(), withFinalDot(message), MessageIcon::Error});
}

bool askYesNo(const QString& question) {
  const Message message{currentTitle(), question, MessageIcon::Question};
  if (currentQuestionSink()) return currentQuestionSink()(message);
  if (currentSink()) {
    currentSink()(message);
    return false;
  }
  QMessageBox box(QMessageBox::Question, message.caption, message.text,
                  QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void showNotice(const QString& message) {
  showMessage({currentTitle(), message, MessageIcon::Information});
}

void showConnectionMessage() {
  showMessage({QStringLiteral("Error"),
               QStringLiteral("Vypršel čas spojení\r\nProvedte kontrolu parametru"),
               MessageIcon::Stop});
}

}  // namespace app
