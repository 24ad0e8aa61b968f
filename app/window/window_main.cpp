#include "app/window/window_main.h"

#include <QApplication>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "app/display.h"
#include "app/messages.h"
#include "app/window/display_loss.h"
#include "app/window/dpi_awareness.h"
#include "app/window/main_window.h"
#include "app/window/message_box.h"
#include "app/window/termination.h"
#include "app/windowless_run.h"
#include "cmdline/command_line_runner.h"
#include "cmdline/standard_error.h"

namespace {

// While the toolkit tries the display, what it says is held back: if the
// display cannot be opened it is of no use to anyone.
QStringList& heldBackMessages() {
  static QStringList messages;
  return messages;
}

void releaseToolkitMessages() {
  qInstallMessageHandler(nullptr);
  // What the toolkit says from now on starts with the program's name too.
  constexpr std::string_view prefix = cmdline::kStandardErrorPrefix;
  qSetMessagePattern(QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())) +
                     QLatin1String("%{if-category}%{category}: %{endif}%{message}"));
  for (const QString& text : heldBackMessages()) {
    cmdline::writeToStandardError(text.toUtf8().toStdString());
  }
  heldBackMessages().clear();
}

void holdBackToolkitMessages() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    heldBackMessages() << text;
    // The toolkit aborts after a fatal message: say why first.
    if (type == QtFatalMsg) releaseToolkitMessages();
  });
}

}  // namespace

int app::runWithWindow(int argc, char* argv[], const std::vector<std::string>& parameters) {
  app::useMessageBoxes();
  // A display that cannot be opened leaves the toolkit on a platform that
  // shows nothing instead of aborting the program.
  if (const std::string platforms = app::platformsToTry(app::displayEnvironment());
      !platforms.empty()) {
    qputenv("QT_QPA_PLATFORM", platforms.c_str());
  }
  app::chooseDpiAwareness();
  holdBackToolkitMessages();
  QApplication application(argc, argv);
  if (app::platformShowsNothing(QGuiApplication::platformName().toStdString())) {
    heldBackMessages().clear();
    if (parameters.empty()) {
      app::printNoWindow("the display cannot be opened to show the window on");
      return cmdline::kExitOtherError;
    }
    app::reportToStandardError();
    return app::runWithoutWindow(parameters);
  }
  releaseToolkitMessages();
  // The desktop groups the window with its entry, ostrel_cdma.desktop.
  QGuiApplication::setDesktopFileName(QStringLiteral("ostrel_cdma"));

  MainWindowOptions options;
  options.parameters = parameters;
  MainWindow form(options);
  // Done: the run ends here, without the close sequence. A failure leaves
  // the window open for the person who can see it.
  if (form.commandLineStatus() == cmdline::kExitOk) {
    form.routerControl().disconnectFromRouter();
    return cmdline::kExitOk;
  }
  // Told to end, the program ends with the status that says so (128 + the
  // signal on Linux), not with that of a run that failed before.
  bool terminated = false;
  app::endOnTermination([&form, &terminated] {
    terminated = true;
    form.closeForEnd();
  });
  app::endOnDisplayLoss([&form] {
    app::setMessageSink(app::printToStandardError);
    form.closeWithoutWindow();
  });
  form.show();
  const int closed = QApplication::exec();
  if (terminated) return closed;
  return form.commandLineStatus().value_or(closed);
}
