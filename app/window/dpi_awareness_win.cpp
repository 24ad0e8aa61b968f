#include <windows.h>

#include <QByteArray>
#include <QtGlobal>

#include "app/window/dpi_awareness.h"

namespace app {

void chooseDpiAwareness() {
  // A platform the user chose, options and all, stays as it is.
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  if (IsValidDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
  // Qt's option 2: per-monitor awareness (PROCESS_PER_MONITOR_DPI_AWARE).
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:dpiawareness=2"));
}

}  // namespace app
