// What the program's unattended run without a window costs when the binary
// also links Gui and Widgets (unused), as one executable serving both the
// window and such a run would if it linked its window: the program's own
// windowless run (app::runWithoutWindow), built twice. windowless_restart_core
// links what the program links; windowless_restart_widgets adds Gui and
// Widgets.
//
//   windowless_restart_* host.H uziv.U heslo.P pripoj
// Exit status: the program's.
#include <QCoreApplication>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/windowless_run.h"
#include "cmdline/invocation.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  app::reportToStandardError();
  QCoreApplication application(argc, argv);
  return app::runWithoutWindow(cmdline::invocationOf(parameters));
}
