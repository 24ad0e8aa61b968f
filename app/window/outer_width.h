#pragma once
// Holds a window's outer width, its frame included, at a designed value. The
// frame is known only once the platform reports it (on X11 a window manager
// does so after the window is shown), so the window's own width follows it;
// where no frame is reported the window's width is the whole.
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

namespace app {

class OuterWidth : public QObject {
  Q_OBJECT
 public:
  explicit OuterWidth(QWidget* window);

  // Resizes the window now, and again whenever its frame comes or changes.
  void set(int outerWidth);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fit();

  QWidget* window_;
  QPointer<QWindow> native_;  // watched for its exposure
  int outerWidth_ = 0;
};

}  // namespace app
