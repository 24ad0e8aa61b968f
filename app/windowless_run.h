#pragma once
// An unattended run that nobody could see: no window is built and no serial
// port listed. The window's creation steps (the stored login, then the
// parameters) run on fields of its own; nothing is stored and no transcript
// is kept, as no close sequence follows.
#include <chrono>

#include "cmdline/invocation.h"
#include "router/router_control.h"

namespace app {

struct WindowlessOptions {
  quint16 routerPort = router::kTelnetPort;
  std::chrono::milliseconds waitLimit = router::kRouterWaitLimit;
};

// The run's exit status. Needs the application object (QCoreApplication is
// enough); its messages go through showMessage, which the caller points at
// standard error.
int runWithoutWindow(const cmdline::Invocation& run, const WindowlessOptions& options = {});

}  // namespace app
