// The main routine: help and version, an unattended run nobody can see
// (the event loop alone: no window toolkit started, no display opened), or
// the window's half (app/window/window_main.h), which may still run the
// parameters unseen.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/console.h"
#include "app/display.h"
#include "app/messages.h"
#include "app/parameters.h"
#include "app/window/window_main.h"
#include "app/windowless_run.h"
#include "cmdline/command_line_runner.h"
#include "cmdline/invocation.h"
#include "cmdline/standard_error.h"
#include "platform/process_dumps.h"
#include "platform/text_output.h"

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
  const app::ProgramParameters given = app::programParameters(argc, argv);
  if (!given.refused.empty()) {
    cmdline::writeToStandardError(given.refused);
    return cmdline::kExitOtherError;
  }
  // Decided here once: nothing after this reads the parameters again.
  const cmdline::Invocation run = cmdline::invocationOf(given.sent, given.text);
  switch (run.request) {
    case cmdline::Request::Help:
      platform::writeText(platform::Stream::Output, cmdline::usageText());
      return cmdline::kExitOk;
    case cmdline::Request::Version:
      platform::writeText(platform::Stream::Output, cmdline::versionText());
      return cmdline::kExitOk;
    case cmdline::Request::Run:
      for (const std::string& line : run.ignoredLines) cmdline::writeToStandardError(line);
      if (run.steps.empty()) {
        cmdline::writeToStandardError(cmdline::usageHintLine());
        return cmdline::kExitOtherError;
      }
      break;
    case cmdline::Request::Window:
      break;
  }

  if (!app::windowMayShow(app::displayEnvironment())) {
    if (!run.unattended()) {
      app::printNoWindow("no display to show the window on");
      return cmdline::kExitOtherError;
    }
    // No window, so no window toolkit: the run needs only the event loop.
    app::reportToStandardError();
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    QCoreApplication application(toolkitArgc, toolkitArgv);
    endNow(app::runWithoutWindow(run));
  }
  return app::runWithWindow(argv[0], run);
}
