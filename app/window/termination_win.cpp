// Windows asks every program whether the session may end
// (WM_QUERYENDSESSION), which Qt hands on as commitDataRequest; the session
// ends after the answer, so the close sequence runs right there.
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include "app/window/termination.h"

namespace app {

void endOnTermination(std::function<void()> closeSequence) {
  QObject::connect(
      qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp,
      [closeSequence](QSessionManager&) {
        static bool ended = false;
        if (ended) return;
        ended = true;
        QTimer::singleShot(kEndBound, Qt::PreciseTimer, qGuiApp, [] { QCoreApplication::exit(0); });
        closeSequence();
        QCoreApplication::exit(0);
      },
      Qt::DirectConnection);
}

}  // namespace app
