// Renders the main window, folded and unfolded, to PNG files for the
// README: window_screenshot FOLDER.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "app/window/main_window.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: window_screenshot FOLDER\n", stderr);
    return 2;
  }
  // A fresh home: the picture shows the first-run texts, not anyone's login.
  QTemporaryDir home;
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
  QApplication application(argc, argv);
  app::MainWindowOptions options;
  // What a Linux user with a USB modem sees: it is shown first.
  options.listPorts = [] { return std::vector<std::string>{"ttyS0", "ttyUSB0"}; };
  app::MainWindow window(options);
  window.show();
  QApplication::processEvents();
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  bool ok = window.grab().save(folder.filePath("window-folded.png"));
  window.controls().usbToggle->click();
  QApplication::processEvents();
  ok = window.grab().save(folder.filePath("window-unfolded.png")) && ok;
  return ok ? 0 : 1;
}
