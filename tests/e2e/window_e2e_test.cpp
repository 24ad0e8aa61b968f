// The window against the real test router (busybox telnetd, or inetutils
// telnetd, with a real login): run inside the router's client namespace by
// with_router.sh.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <string_view>

#include "../app/window_fixture.h"
#include "app/window/bitmap_button.h"
#include "router_log.h"

namespace {

using testing_support::FakeRouter;

class RealRouterWindow : public WindowTest {
 protected:
  void SetUp() override {
    if (qgetenv("ROUTER_HOST").isEmpty()) GTEST_SKIP() << "needs the test router (with_router.sh)";
    WindowTest::SetUp();
    app::MainWindowOptions options = windowOptions();
    options.routerPort = router::kTelnetPort;
    options.waitLimit = router::kRouterWaitLimit;
    window = std::make_unique<app::MainWindow>(options);
    window->show();
    window->controls().hostitel->setText(QString::fromLocal8Bit(qgetenv("ROUTER_HOST")));
    window->controls().jmeno->setText(QString::fromLocal8Bit(qgetenv("ROUTER_USER")));
    window->controls().heslo->setText(QString::fromLocal8Bit(qgetenv("ROUTER_PASSWORD")));
  }

  void connectAndLogIn() {
    window->controls().connectButton->click();
    ASSERT_TRUE(
        FakeRouter::waitFor([&] { return window->controls().restartButton->isEnabled(); }, 15000))
        << std::string(window->transcript().bytes());
  }

  // How often the router asked this question on this window's connections.
  int timesAsked(std::string_view question) const {
    const std::string_view bytes = window->transcript().bytes();
    int n = 0;
    for (auto at = bytes.find(question); at != std::string_view::npos;
         at = bytes.find(question, at + 1))
      ++n;
    return n;
  }

  // The router lives for the whole executable: count only this test's events.
  int events(const QString& event) const {
    return countEvents(routerLog(), event) - countEvents(before, event);
  }

  std::unique_ptr<app::MainWindow> window;
  // Read while the fixture is constructed, before SetUp and any click. With 3 "dial stop" lines
  // then and 4 now, events gives 1.
  QStringList before = routerLog();
};

TEST_F(RealRouterWindow, RestartKillsAndRestartsDial) {
  connectAndLogIn();
  window->controls().restartButton->click();
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  // The stand-ins log as they go, each in its own time: wait for all of it.
  EXPECT_TRUE(FakeRouter::waitFor(
      [&] {
        return events("dial stop") == 1 && events("pppd stop") == 1 && events("dial start") == 1;
      },
      10000))
      << routerLog().join(" | ").toStdString();
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(RealRouterWindow, StopLeavesDialStopped) {
  connectAndLogIn();
  window->controls().stopButton->click();
  EXPECT_TRUE(window->controls().stopButton->isEnabled());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return events("dial stop") == 1; }, 10000));
  FakeRouter::waitFor([] { return false; }, 500);
  EXPECT_EQ(events("dial start"), 0);
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

// busybox login says "Login incorrect" some 3 s after a wrong password and
// asks for the user name again: one box, the connection ended, the fields as
// they were, and "&Spojit" with the right password logs in.
TEST_F(RealRouterWindow, RefusedLoginShowsOneBoxAndSpojitLogsInWithTheRightPassword) {
  const QString password = window->controls().heslo->text();
  window->controls().heslo->setText("not-" + password);
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return timesAsked("login: ") == 2; }, 15000))
      << std::string(window->transcript().bytes());
  QElapsedTimer sinceAskedAgain;
  sinceAskedAgain.start();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !messages.isEmpty(); }, 5000));
  EXPECT_LE(sinceAskedAgain.elapsed(), 1500) << "the box came long after the router asked again";
  // Nothing more comes by itself, and the question asked again is never
  // answered (the router would ask for the password again).
  FakeRouter::waitFor([] { return false; }, 1000);
  ASSERT_EQ(messages.size(), 1) << texts().join("|").toStdString();
  EXPECT_EQ(messages[0].text, QString::fromUtf8("Router odmítl jméno nebo heslo."));
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  EXPECT_FALSE(window->routerControl().isConnected());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(timesAsked("login: "), 2);
  EXPECT_EQ(timesAsked("Password: "), 1);
  EXPECT_EQ(window->controls().hostitel->text(), QString::fromLocal8Bit(qgetenv("ROUTER_HOST")));
  EXPECT_EQ(window->controls().jmeno->text(), QString::fromLocal8Bit(qgetenv("ROUTER_USER")));
  EXPECT_EQ(window->controls().heslo->text(), "not-" + password);

  window->controls().heslo->setText(password);
  connectAndLogIn();
  EXPECT_TRUE(window->routerControl().isConnected());
  EXPECT_EQ(messages.size(), 1) << texts().join("|").toStdString();
  EXPECT_EQ(events("dial stop"), 0) << "no command went to the router that refused the login";
}

TEST_F(RealRouterWindow, CloseWritesTheTranscriptOfTheRealDialogue) {
  connectAndLogIn();
  EXPECT_TRUE(window->close());
  const QStringList files = QDir(programFolder()).entryList({"*.txt"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  QFile file(programFolder() + "/" + files[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("router login: ")) << text.toStdString();
  EXPECT_TRUE(text.contains("]$ ")) << text.toStdString();
  EXPECT_FALSE(text.contains(qgetenv("ROUTER_PASSWORD"))) << "the password is never echoed";
}

}  // namespace
