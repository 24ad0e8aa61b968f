#pragma once
// The process's DPI awareness is set in one place: by Qt, as its platform
// starts (the manifest sets none; set in both, Qt's call fails and writes a
// warning on standard error, into every scheduled run's log). Qt asks for
// PerMonitorV2 and, where the system does not know it (Wine), warns before it
// falls back to per-monitor awareness: there it is asked for that at once.
namespace app {

// Call before the QApplication exists. Nothing to do on Linux.
void chooseDpiAwareness();

}  // namespace app
