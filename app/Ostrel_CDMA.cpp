// The main routine: the window, or an unattended run driven by parameters.
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "app/console.h"
#include "app/display.h"
#include "app/messages.h"
#include "app/termination.h"
#include "app/windowless_run.h"
#include "cmdline/command_line_runner.h"
#include "cmdline/invocation.h"
#include "cmdline/split_param.h"

namespace {

// With nobody to click a box, messages go to standard error, and only ours:
// the toolkit's chatter would bury them in a cron mail.
void reportToStandardError() {
  app::setMessageSink(app::printToStandardError);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
}

// While the toolkit tries the display, what it says is held back: if the
// display cannot be opened it is of no use to anyone.
QStringList& heldBackMessages() {
  static QStringList messages;
  return messages;
}

void releaseToolkitMessages() {
  qInstallMessageHandler(nullptr);
  for (const QString& text : heldBackMessages()) std::fprintf(stderr, "%s\n", qPrintable(text));
  heldBackMessages().clear();
}

void holdBackToolkitMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    heldBackMessages() << text;
    // The toolkit aborts after a fatal message: say why first.
    if (type == QtFatalMsg) releaseToolkitMessages();
  });
}

void printNoWindow(const char* why) {
  std::fprintf(stderr, "Ostrel_CDMA: %s (give parameters for an unattended run, see --help)\n",
               why);
}

}  // namespace

int main(int argc, char* argv[]) {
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
        std::fprintf(stderr, "%s\n", line.c_str());
      }
      if (cmdline::planSteps(parameters).empty()) {
        std::fputs(cmdline::usageText().c_str(), stderr);
        return cmdline::kExitOtherError;
      }
      break;
    case cmdline::Request::Window:
      break;
  }

  const app::DisplayEnvironment display = app::displayEnvironment();
  if (!app::windowMayShow(display)) {
    if (parameters.empty()) {
      printNoWindow("no display to show the window on");
      return cmdline::kExitOtherError;
    }
    // No window, so no window toolkit: the run needs only the event loop.
    reportToStandardError();
    QCoreApplication application(argc, argv);
    return app::runWithoutWindow(parameters);
  }

  // A display that cannot be opened leaves the toolkit on a platform that
  // shows nothing instead of aborting the program.
  if (const std::string platforms = app::platformsToTry(display); !platforms.empty()) {
    qputenv("QT_QPA_PLATFORM", platforms.c_str());
  }
  holdBackToolkitMessages();
  QApplication application(argc, argv);
  if (app::platformShowsNothing(QGuiApplication::platformName().toStdString())) {
    heldBackMessages().clear();
    if (parameters.empty()) {
      printNoWindow("the display cannot be opened to show the window on");
      return cmdline::kExitOtherError;
    }
    reportToStandardError();
    return app::runWithoutWindow(parameters);
  }
  releaseToolkitMessages();
  // The desktop groups the window with its entry, ostrel_cdma.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("ostrel_cdma"));

  FormOptions options;
  options.parameters = parameters;
  TForm1 form(options);
  // Done: the run ends here, without the close sequence. A failure leaves
  // the window open for the person who can see it.
  if (form.commandLineStatus() == cmdline::kExitOk) {
    form.routerControl().disconnectFromRouter();
    return cmdline::kExitOk;
  }
  app::endOnTermination([&form] { form.closeForEnd(); });
  form.show();
  const int closed = QApplication::exec();
  return form.commandLineStatus().value_or(closed);
}
