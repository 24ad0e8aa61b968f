// SIGTERM, SIGHUP and SIGINT during a connected session (a logout, a
// shutdown, `kill`): the close sequence runs, so the typed login and the
// transcript are kept, and the program ends within its bound.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <chrono>

#include "app/window/bitmap_button.h"
#include "app/window/termination.h"
#include "window_fixture.h"

namespace {

struct SignalCase {
  const char* what;
  int number;
  bool duringARestart;  // the router never answers the restart's commands
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.what; }

class WindowTerminated : public WindowTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(WindowTerminated, RunsTheCloseSequenceAndEnds) {
  const SignalCase& c = GetParam();
  router.script().promptAfterCommands = !c.duringARestart;
  auto window = makeWindow();
  window->show();
  window->controls().jmeno->setText("typed user");
  ASSERT_TRUE(connectToRouter(*window));

  app::endOnTermination([&window] { window->closeForEnd(); });
  // The program's own event loop; the window's last close must not end it
  // before the signal's status does.
  QApplication::setQuitOnLastWindowClosed(false);
  if (c.duringARestart)
    QTimer::singleShot(0, window->controls().restartButton, &QPushButton::click);
  QTimer::singleShot(300, [number = c.number] { ::kill(::getpid(), number); });
  QTimer::singleShot(3 * app::kEndBound, [] { QCoreApplication::exit(-1); });
  const auto started = std::chrono::steady_clock::now();
  const int status = QCoreApplication::exec();
  const auto took = std::chrono::steady_clock::now() - started;
  ::alarm(0);  // the last resort for a close stuck outside the event loop

  EXPECT_EQ(status, 128 + c.number);
  EXPECT_LT(took, app::kEndBound);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  EXPECT_FALSE(window->routerControl().isConnected());
  const QStringList written = QDir(programFolder()).entryList({"*.txt"}, QDir::Files);
  ASSERT_EQ(written.size(), 1);
  QFile transcript(programFolder() + "/" + written[0]);
  ASSERT_TRUE(transcript.open(QIODevice::ReadOnly));
  EXPECT_TRUE(transcript.readAll().startsWith("router login: \r\n"));
  EXPECT_EQ(makeWindow()->controls().jmeno->text(), "typed user");
  // Handled once: a second signal ends the program at once.
  struct sigaction now {};
  ::sigaction(c.number, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// Nobody answers a box at a logging-out desktop: the close that fails to
// store ends at the bound all the same.
TEST_F(WindowTest, CloseSequenceHeldByAnUnansweredBoxEndsAtTheBound) {
  auto window = makeWindow();
  window->show();
  window->controls().jmeno->setText("typed user");
  ASSERT_TRUE(blockSettingsFolder());  // no store can succeed
  int boxes = 0;
  app::routeMessages({[&boxes](const app::Message&) {
    ++boxes;
    QEventLoop modal;  // as a modal box waits for its click
    modal.exec();
  }});

  app::endOnTermination([&window] { window->closeForEnd(); });
  QApplication::setQuitOnLastWindowClosed(false);
  QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
  QTimer::singleShot(3 * app::kEndBound, [] { QCoreApplication::exit(-1); });
  const auto started = std::chrono::steady_clock::now();
  const int status = QCoreApplication::exec();
  const auto took = std::chrono::steady_clock::now() - started;
  ::alarm(0);

  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_EQ(boxes, 1);
  EXPECT_GE(took, app::kEndBound);
  EXPECT_LT(took, app::kEndBound + std::chrono::seconds(2));
  EXPECT_FALSE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowTerminated,
                         testing::Values(SignalCase{"sigterm", SIGTERM, false},
                                         SignalCase{"sighup", SIGHUP, false},
                                         SignalCase{"sigint", SIGINT, false},
                                         SignalCase{"sigterm_during_a_restart", SIGTERM, true}),
                         [](const testing::TestParamInfo<SignalCase>& test) {
                           return std::string(test.param.what);
                         });

}  // namespace
