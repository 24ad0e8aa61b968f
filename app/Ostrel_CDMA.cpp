// The main routine: the window, or an unattended run driven by parameters.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/console.h"
#include "app/display.h"
#include "app/messages.h"
#include "app/termination.h"
#include "cmdline/command_line_runner.h"
#include "cmdline/split_param.h"

int main(int argc, char* argv[]) {
  app::attachParentConsole();
  std::vector<std::string> parameters(argv + 1, argv + argc);
  if (cmdline::asksForHelp(parameters)) {
    std::fputs(cmdline::usageText().c_str(), stdout);
    return 0;
  }
  const bool display = app::hasDisplay();
  if (!display) {
    if (parameters.empty()) {
      std::fputs(
          "Ostrel_CDMA: no display to show the window on (give parameters for an unattended run, "
          "see --help)\n",
          stderr);
      return cmdline::kExitOtherError;
    }
    // Unattended with nobody to click a box: messages go to standard error,
    // and only ours: the toolkit's chatter would bury them in a cron mail.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app::setMessageSink(app::printToStandardError);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
  }

  QApplication application(argc, argv);
  // The desktop groups the window with its entry, ostrel_cdma.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("ostrel_cdma"));
  FormOptions options;
  options.parameters = parameters;
  TForm1 form(options);
  if (const std::optional<int> status = form.commandLineStatus()) {
    // Done, or failed with nobody to use the window: the run ends here,
    // without the close sequence.
    if (*status == cmdline::kExitOk || !display) {
      form.routerControl().disconnectFromRouter();
      return *status;
    }
  }
  app::endOnTermination([&form] { form.closeForEnd(); });
  form.show();
  const int closed = QApplication::exec();
  return form.commandLineStatus().value_or(closed);
}
