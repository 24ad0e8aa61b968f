#include "app/window/window_main.h"

#include <QApplication>
#include <string>

#include "app/display.h"
#include "app/messages.h"
#include "app/toolkit_messages.h"
#include "app/window/display_loss.h"
#include "app/window/dpi_awareness.h"
#include "app/window/main_window.h"
#include "app/window/message_box.h"
#include "app/window/termination.h"
#include "app/windowless_run.h"
#include "cmdline/command_line_runner.h"

int app::runWithWindow(char* programPath, const cmdline::Invocation& run) {
  app::routeMessages(app::boxRoute());
  // A display that cannot be opened leaves the toolkit on a platform that
  // shows nothing instead of aborting the program.
  if (const std::string platforms = app::platformsToTry(app::displayEnvironment());
      !platforms.empty()) {
    qputenv("QT_QPA_PLATFORM", platforms.c_str());
  }
  app::chooseDpiAwareness();
  app::handleToolkitMessages(app::ToolkitMessages::HeldBack);
  int argc = 1;
  char* argv[] = {programPath, nullptr};
  QApplication application(argc, argv);
  if (app::platformShowsNothing(QGuiApplication::platformName().toStdString())) {
    // What the toolkit said while it tried the display is of no use now.
    app::reportToStandardError();
    if (!run.unattended()) {
      app::printNoWindow("the display cannot be opened to show the window on");
      return cmdline::kExitOtherError;
    }
    return app::runWithoutWindow(run);
  }
  app::handleToolkitMessages(app::ToolkitMessages::Written);
  // The desktop groups the window with its entry, ostrel_cdma.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("ostrel_cdma"));

  MainWindowOptions options;
  options.run = run;
  MainWindow window(options);
  // Done: the run ends here, without the close sequence. A failure leaves
  // the window open for the person who can see it.
  if (window.commandLineStatus() == cmdline::kExitOk) {
    window.routerControl().disconnectFromRouter();
    return cmdline::kExitOk;
  }
  // Told to end, the program ends with the status that says so (128 + the
  // signal on Linux), not with that of a run that failed before.
  bool terminated = false;
  app::endOnTermination([&window, &terminated] {
    terminated = true;
    window.closeForEnd();
  });
  app::endOnDisplayLoss([&window] {
    app::routeMessages(app::standardErrorRoute());
    window.closeWithoutWindow();
  });
  window.show();
  const int closed = QApplication::exec();
  if (terminated) return closed;
  return window.commandLineStatus().value_or(closed);
}
