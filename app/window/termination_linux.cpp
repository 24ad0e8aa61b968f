// A signal handler may do next to nothing: it writes the signal's number
// to a pipe, and the event loop reads it and does the work.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "app/window/termination.h"

namespace app {
namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int number) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(number);
  // A full pipe already holds a signal to be handled.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void endOnTermination(std::function<void()> closeSequence) {
  if (::pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return;  // the signals stay as they were
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, closeSequence] {
    unsigned char number = 0;
    if (::read(signalPipe[0], &number, 1) != 1) return;
    notifier->setEnabled(false);
    const int status = 128 + number;
    // A close sequence stuck outside the event loop (a file system that
    // does not answer) is ended by the alarm's default action.
    ::alarm(static_cast<unsigned>(kEndBound.count() / 1000) * 2);
    QTimer::singleShot(kEndBound, Qt::PreciseTimer, QCoreApplication::instance(),
                       [status] { QCoreApplication::exit(status); });
    closeSequence();
    QCoreApplication::exit(status);
  });
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Handled once: a second signal, while the close sequence runs, takes the
  // default action and ends the program at once: whoever sends it means it.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(number, &action, nullptr);
}

}  // namespace app
