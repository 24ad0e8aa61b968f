// The real window on an X display (tests/app/on_display.sh starts one, with
// a window manager when OSTREL_WINDOW_FRAMED=1): keys come through the X
// server as a keyboard's do (xdotool), boxes are the real ones.
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/window/bitmap_button.h"
#include "app/window/message_box.h"
#include "window_fixture.h"

namespace {

using testing_support::FakeRouter;

bool framed() { return qgetenv("OSTREL_WINDOW_FRAMED") == "1"; }

// Keys as X key names ("Tab", "Return", "KP_Enter", "a"), typed into the
// window that has the X input focus.
void typeKeys(const QStringList& keys) {
  QStringList arguments = {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
  arguments << keys;
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
}

// The keys typed have reached the window: the focus is on `widget`.
bool focusOn(QWidget* widget) {
  return FakeRouter::waitFor([widget] { return widget->hasFocus(); }, 2000);
}

// The window gets the keyboard, as a click on it would give it.
bool activate(QWidget* window) {
  window->activateWindow();
  return FakeRouter::waitFor([window] { return window->isActiveWindow(); });
}

class WindowOnDisplay : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run by on_display.sh";
  }

  // A shown window with the keyboard, its frame there when a window manager
  // gives it one.
  std::unique_ptr<app::MainWindow> shownWindow() {
    auto window = makeWindow();
    window->show();
    EXPECT_TRUE(activate(window.get()));
    if (framed()) {
      EXPECT_TRUE(FakeRouter::waitFor([&] {
        return window->frameGeometry() != window->geometry();
      })) << "no frame from the window manager";
    }
    return window;
  }
};

// What a box showed and which keys it was given.
struct BoxSeen {
  QStringList buttons;  // their texts, in the box's order
  bool openAfterKeys = false;
};

// Answers each box the window opens with the next list of keys, typed once
// the box has the keyboard; records its buttons and whether the box stayed.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QList<QStringList> keys) : keys_(std::move(keys)) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  const QList<BoxSeen>& seen() const { return seen_; }

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The waits below run the event loop, and with it this timer.
    if (busy_ || box == nullptr || box == current_ || keys_.isEmpty()) return;
    busy_ = true;
    const bool active = activate(box);
    busy_ = false;
    if (!active) return;
    current_ = box;
    BoxSeen seen;
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    typeKeys(keys_.takeFirst());
    // A box the keys did not answer is still there a while later.
    seen.openAfterKeys = !FakeRouter::waitFor([box] { return !box->isVisible(); }, 1000);
    seen_ << seen;
    if (seen.openAfterKeys) current_ = nullptr;  // the next keys are for it again
  }

  QList<QStringList> keys_;
  QList<BoxSeen> seen_;
  QMessageBox* current_ = nullptr;
  bool busy_ = false;
  QTimer timer_;
};

// "Zavřít bez uložení?" speaks Czech: "&Ano" and "&Ne", answered by their
// letters; the error box before it keeps its "OK".
TEST_F(WindowOnDisplay, BoxButtonsAreCzechAndAnswerToTheirLetters) {
  app::routeMessages(app::boxRoute());
  auto window = shownWindow();
  ASSERT_TRUE(blockSettingsFolder());
  {
    // The failed store's box, answered by Enter on its default button.
    BoxAnswerer answerer({{"Return"}});
    EXPECT_FALSE(window->close());
    ASSERT_EQ(answerer.seen().size(), 1);
    EXPECT_EQ(answerer.seen()[0].buttons, QStringList{"OK"});
  }
  {
    // "y" of an English "&Yes" must not answer; "n" is No: the close runs
    // again and fails again (its box), then "a" closes without storing.
    BoxAnswerer answerer({{"y"}, {"n"}, {"Return"}});
    EXPECT_FALSE(window->close());
    ASSERT_EQ(answerer.seen().size(), 3);
    EXPECT_EQ(answerer.seen()[0].buttons, (QStringList{"&Ano", "&Ne"}));
    EXPECT_TRUE(answerer.seen()[0].openAfterKeys) << "\"y\" answered the question";
    EXPECT_FALSE(answerer.seen()[1].openAfterKeys) << "\"n\" did not answer";
    EXPECT_EQ(answerer.seen()[2].buttons, QStringList{"OK"});
  }
  BoxAnswerer answerer({{"a"}});
  EXPECT_TRUE(window->close());
  ASSERT_EQ(answerer.seen().size(), 1);
  EXPECT_EQ(answerer.seen()[0].buttons, (QStringList{"&Ano", "&Ne"}));
  EXPECT_FALSE(window->isVisible());
}

// Enter and the keypad's Enter press the focused button as Space does; a
// button disabled by its own press still hands its focus to no one.
TEST_F(WindowOnDisplay, EnterPressesTheFocusedButton) {
  for (const char* enter : {"Return", "KP_Enter"}) {
    SCOPED_TRACE(enter);
    router.script().commandMs = 300;  // a restart's wait lasts a while
    const int connections = router.connections();
    const qsizetype linesBefore = router.lines().size();
    auto window = shownWindow();
    window->controls().hostitel->setText("127.0.0.1");
    window->controls().hostitel->setFocus();
    // IP:, Jméno:, Heslo:, "&Spojit".
    typeKeys({"Tab", "Tab", "Tab"});
    ASSERT_TRUE(focusOn(window->controls().connectButton));
    typeKeys({enter});
    ASSERT_TRUE(FakeRouter::waitFor([&] { return window->controls().restartButton->isEnabled(); }));
    EXPECT_EQ(router.connections(), connections + 1);

    // The folded panel's controls are passed over: next is the restart.
    typeKeys({"Tab"});
    ASSERT_TRUE(focusOn(window->controls().restartButton));
    QWidget* focusDuringWait = window->controls().restartButton;
    QTimer::singleShot(100, window.get(), [&] {
      focusDuringWait = window->focusWidget();
      typeKeys({enter});  // meant for the restart: reaches no button
    });
    typeKeys({enter});
    ASSERT_TRUE(FakeRouter::waitFor([&] { return router.lines().size() >= linesBefore + 5; }));
    EXPECT_EQ(focusDuringWait, nullptr);
    ASSERT_TRUE(focusOn(window->controls().restartButton));
    FakeRouter::waitFor([] { return false; }, 500);  // time for a wrong press to show
    EXPECT_EQ(router.lines().mid(linesBefore + 2),
              (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));

    typeKeys({"Tab"});
    ASSERT_TRUE(focusOn(window->controls().stopButton));
    typeKeys({enter});
    ASSERT_TRUE(FakeRouter::waitFor([&] { return router.lines().size() >= linesBefore + 7; }));
    EXPECT_EQ(router.lines().mid(linesBefore + 5),
              (QList<QByteArray>{"killall dial", "killall pppd"}));

    typeKeys({"Tab"});
    ASSERT_TRUE(focusOn(window->controls().usbToggle));
    typeKeys({enter});
    EXPECT_TRUE(FakeRouter::waitFor([&] { return window->controls().usbPanel->isVisible(); }));
    EXPECT_TRUE(window->close());
  }
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

// The right end of what the list draws for the item when it has all the
// room it could want: past the list's width the name would be cut.
int inkRight(QAbstractItemView* list, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(list->viewport());
  option.font = list->font();
  option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
  option.rect = QRect(0, 0, 600, list->visualRect(index).height());
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  QImage drawn(option.rect.size(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  QPainter painter(&drawn);
  list->itemDelegate()->paint(&painter, option, index);
  painter.end();
  // The far right is the item's background.
  int right = -1;
  for (int y = 0; y < drawn.height(); ++y) {
    const QRgb background = drawn.pixel(drawn.width() - 1, y);
    for (int x = drawn.width() - 1; x > right; --x) {
      if (drawn.pixel(x, y) != background) right = x;
    }
  }
  return right;
}

// The "Port:" box keeps its 65 pixels; its list opens wide enough for every
// name, in the style where the list is a menu over the box (Fusion) and where
// it is a list below it (Windows), with and without a scroll bar.
TEST_F(WindowOnDisplay, PortListShowsWholeNames) {
  const std::vector<std::vector<std::string>> lists = {
      {"ttyS0", "ttyUSB0", "ttyACM10"},
      {"ttyUSB0", "ttyUSB1", "ttyUSB10", "ttyACM0", "ttyACM10", "ttyS0", "ttyS1", "ttyS2", "ttyS3",
       "ttyS4", "ttyS5", "ttyS6"},
      {"COM1", "COM2", "COM10", "COM256"}};
  const QString style = QApplication::style()->name();
  for (const char* name : {"Fusion", "Windows"}) {
    for (const std::vector<std::string>& list : lists) {
      SCOPED_TRACE(std::string(name) + " " + list[0] + ".." + list.back());
      QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(name)));
      ports = list;
      auto window = shownWindow();
      window->controls().usbToggle->click();
      QComboBox* picker = window->controls().portPicker;
      picker->showPopup();
      QAbstractItemView* view = picker->view();
      ASSERT_TRUE(FakeRouter::waitFor([&] { return view->isVisible(); }));
      EXPECT_EQ(picker->geometry(), QRect(32, 16, 65, 21));
      ASSERT_EQ(view->model()->rowCount(), static_cast<int>(list.size()));
      for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        const int right = inkRight(view, index);
        ASSERT_GT(right, 0);
        EXPECT_LT(right, view->visualRect(index).width()) << index.data().toString().toStdString();
        EXPECT_LT(right, view->viewport()->width()) << index.data().toString().toStdString();
      }
      picker->hidePopup();
      EXPECT_TRUE(window->close());
    }
  }
  QApplication::setStyle(QStyleFactory::create(style));
}

// Folded and unfolded, the window is 274 and 405 pixels wide outside: its
// frame included where the window manager gives it one.
TEST_F(WindowOnDisplay, OuterWidthIsTheDesignedOne) {
  auto window = shownWindow();
  const auto outerWidthIs = [&](int width) {
    return FakeRouter::waitFor([&] { return window->frameGeometry().width() == width; }, 2000);
  };
  EXPECT_TRUE(outerWidthIs(274)) << window->frameGeometry().width();
  EXPECT_EQ(window->height(), 122);
  if (framed()) {
    EXPECT_LT(window->width(), 274);
  }
  window->controls().usbToggle->click();
  EXPECT_TRUE(outerWidthIs(405)) << window->frameGeometry().width();
  EXPECT_TRUE(window->controls().usbPanel->isVisible());
  // The panel's right edge stays inside the window.
  EXPECT_LE(window->controls().usbPanel->geometry().right(), window->width() - 1);
  window->controls().usbToggle->click();
  EXPECT_TRUE(outerWidthIs(274)) << window->frameGeometry().width();
  EXPECT_TRUE(window->close());
}

}  // namespace
