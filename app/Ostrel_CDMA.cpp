// The main routine: help and version, an unattended run nobody can see
// (the event loop alone: no window toolkit started, no display opened), or
// the window's half (app/window/window_main.h), which may still run the
// parameters unseen.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/display.h"
#include "app/messages.h"
#include "app/window/window_main.h"
#include "app/windowless_run.h"
#include "cmdline/command_line_runner.h"
#include "cmdline/invocation.h"
#include "cmdline/split_param.h"
#include "cmdline/standard_error.h"
#include "platform/process_dumps.h"

namespace {

// The run is over and nothing is left to store: the destructors of the
// application and the libraries would only cost time.
[[noreturn]] void endNow(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

}  // namespace

int main(int argc, char* argv[]) {
  // First: the parameters may give a password, and a login is loaded soon.
  platform::keepOutOfMemoryDumps();
  app::attachParentConsole();
  // The bytes as the system gave them: a password need not be valid text.
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  switch (cmdline::requestOf(parameters)) {
    case cmdline::Request::Help:
      std::fputs(cmdline::usageText().c_str(), stdout);
      return cmdline::kExitOk;
    case cmdline::Request::Version:
      std::fputs(cmdline::versionText().c_str(), stdout);
      return cmdline::kExitOk;
    case cmdline::Request::Run:
      for (const std::string& line : cmdline::ignoredParameterLines(parameters)) {
        cmdline::writeToStandardError(line);
      }
      if (cmdline::planSteps(parameters).empty()) {
        cmdline::writeToStandardError(cmdline::usageHintLine());
        return cmdline::kExitOtherError;
      }
      break;
    case cmdline::Request::Window:
      break;
  }

  if (!app::windowMayShow(app::displayEnvironment())) {
    if (parameters.empty()) {
      app::printNoWindow("no display to show the window on");
      return cmdline::kExitOtherError;
    }
    // No window, so no window toolkit: the run needs only the event loop.
    app::reportToStandardError();
    QCoreApplication application(argc, argv);
    endNow(app::runWithoutWindow(parameters));
  }
  return app::runWithWindow(argc, argv);
}
