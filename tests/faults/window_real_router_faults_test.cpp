// The window (offscreen) against the real test router (busybox telnetd with
// a real login) when it fails: run by with_router.sh with the router's
// options named in ROUTER_VARIANT; a test meant for another variant skips.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include "../app/window_fixture.h"
#include "../e2e/router_log.h"
#include "app/window/bitmap_button.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeRouter;

const QString kConnectionMessage =
    QStringLiteral("Vypršel čas spojení\r\nProvedte kontrolu parametru");

class RealRouterFaults : public WindowTest {
 protected:
  void SetUp() override {
    if (qgetenv("ROUTER_HOST").isEmpty()) GTEST_SKIP() << "needs the test router (with_router.sh)";
    WindowTest::SetUp();
  }

  // Runs the test only under the router variant it was written for.
  bool variantIs(const char* variant) const { return qgetenv("ROUTER_VARIANT") == variant; }

  void openWindow(std::chrono::milliseconds waitLimit = 2s) {
    app::MainWindowOptions options = formOptions();
    options.routerPort = router::kTelnetPort;
    options.waitLimit = waitLimit;
    form = std::make_unique<app::MainWindow>(options);
    form->show();
    form->controls().hostitel->setText(env("ROUTER_HOST"));
    form->controls().jmeno->setText(env("ROUTER_USER"));
    form->controls().heslo->setText(env("ROUTER_PASSWORD"));
  }

  static QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

  qint64 clickSpojit() {
    QElapsedTimer elapsed;
    elapsed.start();
    form->controls().connectButton->click();
    return elapsed.elapsed();
  }

  // The real router, reached from the same window: login, restart, and
  // the router's log shows dial restarted.
  void expectRealRestartWorks() {
    form->controls().hostitel->setText(env("ROUTER_HOST"));
    form->controls().heslo->setText(env("ROUTER_PASSWORD"));
    messages.clear();
    const int started = countEvents(routerLog(), "dial start");
    form->controls().connectButton->click();
    ASSERT_TRUE(
        FakeRouter::waitFor([&] { return form->controls().restartButton->isEnabled(); }, 15000))
        << std::string(form->transcript().bytes());
    form->controls().restartButton->click();
    EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
    EXPECT_TRUE(FakeRouter::waitFor(
        [&] { return countEvents(routerLog(), "dial start") == started + 1; }, 10000))
        << routerLog().join(" | ").toStdString();
  }

  void expectClosesAtOnce() {
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(form->close()) << texts().join("|").toStdString();
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_FALSE(form->routerControl().isConnected());
  }

  std::unique_ptr<app::MainWindow> form;
};

// ---- the usual router, reached the wrong way -------------------------------

struct UnreachableCase {
  const char* name;
  const char* hostEnv;  // the address from this variable, or else `host`
  const char* host;
  qint64 minMs, maxMs;  // how long "&Spojit" takes to give up
};

class RealRouterUnreachable : public RealRouterFaults,
                              public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(RealRouterUnreachable, ShowsTheMessageAndTheRealRouterWorksAfterwards) {
  if (!variantIs("usual")) GTEST_SKIP();
  const UnreachableCase& c = GetParam();
  openWindow();
  form->controls().hostitel->setText(c.hostEnv ? env(c.hostEnv) : QString::fromLatin1(c.host));
  const qint64 tookMs = clickSpojit();
  EXPECT_GE(tookMs, c.minMs);
  EXPECT_LT(tookMs, c.maxMs);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, kConnectionMessage);
  expectRealRestartWorks();
  expectClosesAtOnce();
}

INSTANTIATE_TEST_SUITE_P(Cases, RealRouterUnreachable,
                         ::testing::Values(
                             // Packets go nowhere: the message comes at the connection limit.
                             UnreachableCase{"address_that_never_answers", "ROUTER_BLACKHOLE",
                                             nullptr, router::kConnectTimeoutMs - 500,
                                             router::kConnectTimeoutMs + 3000},
                             UnreachableCase{"name_that_cannot_be_resolved", nullptr,
                                             "no-such-router.invalid", 0, 11000}),
                         [](const auto& test) { return std::string(test.param.name); });

// busybox login says "Login incorrect", asks again, and hangs up in the end;
// the window keeps quiet (nothing waits) and a right password works.
TEST_F(RealRouterFaults, WrongPasswordEndsInTheRoutersHangUpAndTheRightOneWorks) {
  if (!variantIs("usual")) GTEST_SKIP();
  openWindow();
  form->controls().heslo->setText("wrong");
  form->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !form->routerControl().isConnected(); }, 40000))
      << std::string(form->transcript().bytes());
  EXPECT_NE(std::string(form->transcript().bytes()).find("Login incorrect"), std::string::npos);
  EXPECT_FALSE(form->controls().restartButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectRealRestartWorks();
  expectClosesAtOnce();
}

// ---- routers that fail by themselves ------------------------------------------

TEST_F(RealRouterFaults, NothingListeningShowsTheMessageAtOnce) {
  if (!variantIs("no-listener")) GTEST_SKIP();
  openWindow();
  EXPECT_LT(clickSpojit(), 3000);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, kConnectionMessage);
  EXPECT_FALSE(form->routerControl().isConnected());
  expectClosesAtOnce();
}

TEST_F(RealRouterFaults, HashPromptLeavesTheButtonsDisabled) {
  if (!variantIs("prompt-hash")) GTEST_SKIP();
  openWindow();
  form->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor(
      [&] { return form->transcript().bytes().find("router# ") != std::string::npos; }, 15000))
      << std::string(form->transcript().bytes());
  FakeRouter::waitFor([] { return false; }, 1000);
  EXPECT_TRUE(form->routerControl().isConnected());
  EXPECT_FALSE(form->controls().restartButton->isEnabled());
  EXPECT_FALSE(form->controls().stopButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectClosesAtOnce();
}

TEST_F(RealRouterFaults, ShellEndingAfterLoginLeavesTheButtonsDisabledAndSpojitStartsAgain) {
  if (!variantIs("close-after-login")) GTEST_SKIP();
  openWindow();
  for (int attempt = 0; attempt < 2; ++attempt) {
    form->controls().connectButton->click();
    ASSERT_TRUE(FakeRouter::waitFor([&] { return !form->routerControl().isConnected(); }, 15000));
    EXPECT_FALSE(form->controls().restartButton->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  }
  expectClosesAtOnce();
}

TEST_F(RealRouterFaults, SilentRouterLeavesTheButtonsDisabledAndClosesAtOnce) {
  if (!variantIs("silent")) GTEST_SKIP();
  openWindow();
  form->controls().connectButton->click();
  FakeRouter::waitFor([] { return false; }, 2000);
  EXPECT_TRUE(form->routerControl().isConnected());
  EXPECT_FALSE(form->controls().restartButton->isEnabled());
  EXPECT_TRUE(form->transcript().empty());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectClosesAtOnce();
}

// Every prompt after the first comes 5 s late; the window waits 2 s.
TEST_F(RealRouterFaults, LatePromptEndsTheActionAtTheLimitAndTheLateOneEnablesAgain) {
  if (!variantIs("prompt-delay")) GTEST_SKIP();
  openWindow();
  form->controls().connectButton->click();
  ASSERT_TRUE(
      FakeRouter::waitFor([&] { return form->controls().restartButton->isEnabled(); }, 15000));
  QElapsedTimer elapsed;
  elapsed.start();
  form->controls().restartButton->click();
  EXPECT_LT(elapsed.elapsed(), 3500);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, router::waitEndMessage(router::WaitEnd::TimedOut) + ".");
  EXPECT_TRUE(form->controls().restartButton->isEnabled());
  // The commands did go out: the router's shell runs them when it gets to them.
  EXPECT_TRUE(
      FakeRouter::waitFor([&] { return countEvents(routerLog(), "dial stop") >= 1; }, 10000));
  expectClosesAtOnce();
}

}  // namespace
