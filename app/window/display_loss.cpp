#include "app/window/display_loss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/toolkit_messages.h"
#include "app/window/termination.h"

namespace app {

namespace {

std::function<void()>& closeSequenceOnLoss() {
  static std::function<void()> sequence;
  return sequence;
}

[[noreturn]] void closeAndEnd() {
  closeSequenceOnLoss()();
  std::fflush(stdout);
  std::fflush(stderr);
  // The toolkit is past use: no destructor of it may run now.
  std::_Exit(1);
}

void onMessage(QtMsgType type, const QString& message) {
  static std::atomic<bool> lost = false;
  if (!saysDisplayLost(type, message) || lost.exchange(true)) return;
  QCoreApplication* application = QCoreApplication::instance();
  if (QThread::currentThread() == application->thread()) closeAndEnd();
  // Said in a thread of the toolkit's own, which ends the process as soon
  // as this returns: the window's thread gets the close sequence's bound.
  QMetaObject::invokeMethod(
      application, [] { closeAndEnd(); }, Qt::QueuedConnection);
  std::this_thread::sleep_for(kEndBound);
}

}  // namespace

bool saysDisplayLost(QtMsgType type, const QString& message) {
  if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg) return false;
  return message.startsWith(QLatin1String("The X11 connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection broke")) ||
         message.startsWith(QLatin1String("The Wayland connection experienced a fatal error"));
}

void endOnDisplayLoss(std::function<void()> closeSequence) {
  closeSequenceOnLoss() = std::move(closeSequence);
  watchToolkitMessages(onMessage);
}

}  // namespace app
