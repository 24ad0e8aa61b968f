// Windows asks every program whether the session may end
// (WM_QUERYENDSESSION, which Qt hands on as commitDataRequest), and then says
// whether it does (WM_ENDSESSION): another program may refuse, the logoff is
// cancelled and the user goes on working. So the close sequence waits for
// the end itself. Qt emits aboutToQuit for WM_ENDSESSION with wParam TRUE,
// once; the process is ended soon after that message, so the close runs
// inside the signal. The same signal comes when the event loop ends after
// the window was closed: with no window shown, the close is done already.
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/window/termination.h"

namespace app {

namespace {

bool windowShown() {
  const QWindowList windows = QGuiApplication::topLevelWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [](const QWindow* window) { return window->isVisible(); });
}

}  // namespace

void endOnTermination(std::function<void()> closeSequence) {
  QObject::connect(
      qGuiApp, &QCoreApplication::aboutToQuit, qGuiApp,
      [closeSequence] {
        static bool ended = false;
        if (ended || !windowShown()) return;
        ended = true;
        QTimer::singleShot(kEndBound, Qt::PreciseTimer, qGuiApp, [] { QCoreApplication::exit(0); });
        closeSequence();
        QCoreApplication::exit(0);
      },
      Qt::DirectConnection);
}

}  // namespace app
