// Starts as the program does without parameters (the application, the main
// window with its creation sequence, show) and prints "shown" once the
// window has been painted for the first time, then ends. measure_run times
// the way from its spawn to that line; the lines printed on the way
// ("loaded" on entering main, "application", "fonts", "created") tell where
// the time goes. "fonts": the font set-up the window's first caption would
// start (fontconfig, Qt's font database, the first font loaded), done
// before the window so that it can be told apart.
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QTimer>
#include <cstdio>

#include "app/window/main_window.h"

namespace {

void mark(const char* stage) {
  std::fputs(stage, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Runs once this paint has been done and the event loop is back.
      QTimer::singleShot(0, [] {
        mark("shown");
        QApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  mark("loaded");
  QApplication application(argc, argv);
  mark("application");
  if (QFontMetrics(QApplication::font()).height() <= 0) return 1;
  mark("fonts");
  app::MainWindow window;
  mark("created");
  FirstPaint firstPaint;
  window.installEventFilter(&firstPaint);
  window.show();
  return QApplication::exec();
}
