// The window (offscreen) against the real test router (busybox telnetd with
// a real login) when it fails: run by with_router.sh with the router's
// options named in ROUTER_VARIANT; a test meant for another variant skips.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "../app/window_fixture.h"
#include "../e2e/router_log.h"
#include "app/window/bitmap_button.h"

namespace {

using namespace std::chrono_literals;
using testing_support::FakeRouter;

const QString kConnectionMessage =
    QStringLiteral("Vypršel čas spojení\r\nProvedte kontrolu parametru\r\n");
const QString kRefusalMessage = QStringLiteral("Router odmítl jméno nebo heslo.");

// The variants of real_router_variants in CMakeLists.txt. A run under any
// other (a misspelt one would skip every case) fails, and so does a guard
// that names another.
constexpr std::array kVariants = {
    "usual", "no-listener", "prompt-never-matches", "close-after-login", "silent", "prompt-delay"};

bool isKnownVariant(const QByteArray& variant) {
  return std::any_of(kVariants.begin(), kVariants.end(),
                     [&](const char* known) { return variant == known; });
}

QByteArray runVariant() { return qgetenv("ROUTER_VARIANT"); }

// Every case skipped but the variant check: the variant has no cases.
class SomeCaseRuns : public ::testing::Environment {
 public:
  void TearDown() override {
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    if (qgetenv("ROUTER_HOST").isEmpty() || GTEST_FLAG_GET(filter) != "*") return;
    EXPECT_GT(tests.test_to_run_count() - tests.skipped_test_count(), 1)
        << "no case runs under router variant '" << runVariant().toStdString() << "'";
  }
};
[[maybe_unused]] const ::testing::Environment* const kSomeCaseRuns =
    ::testing::AddGlobalTestEnvironment(new SomeCaseRuns);

int occurrences(const QByteArray& text, const QByteArray& word) {
  int n = 0;
  for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) ++n;
  return n;
}

class RealRouterFaults : public WindowTest {
 protected:
  void SetUp() override {
    if (qgetenv("ROUTER_HOST").isEmpty()) GTEST_SKIP() << "needs the test router (with_router.sh)";
    WindowTest::SetUp();
  }

  // Runs the test only under the router variant it was written for.
  static bool variantIs(const char* variant) {
    EXPECT_TRUE(isKnownVariant(variant))
        << "a guard names router variant '" << variant << "', which CMakeLists.txt does not run";
    return runVariant() == variant;
  }

  void openWindow(std::chrono::milliseconds waitLimit = 2s) {
    app::MainWindowOptions options = windowOptions();
    options.routerPort = router::kTelnetPort;
    options.waitLimit = waitLimit;
    window = std::make_unique<app::MainWindow>(options);
    window->show();
    window->controls().hostitel->setText(env("ROUTER_HOST"));
    window->controls().jmeno->setText(env("ROUTER_USER"));
    window->controls().heslo->setText(env("ROUTER_PASSWORD"));
  }

  static QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

  qint64 clickSpojit() {
    QElapsedTimer elapsed;
    elapsed.start();
    window->controls().connectButton->click();
    return elapsed.elapsed();
  }

  // What the router sent since the last "&Spojit" of expectRealRestartWorks.
  QByteArray transcriptOfThisTry() const {
    const std::string_view bytes = window->transcript().bytes().substr(
        std::min(transcriptFrom_, window->transcript().bytes().size()));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }

  // For a failure to say what happened on this try: the boxes, how often
  // the router refused, all it sent (control bytes written out) and its
  // dial-up log.
  std::string whatHappened() const {
    const QByteArray transcript = transcriptOfThisTry();
    QString shown;
    for (const char c : transcript) {
      const auto b = static_cast<unsigned char>(c);
      if (c == '\n') {
        shown += QStringLiteral("\\n\n    ");
      } else if (c == '\r') {
        shown += QStringLiteral("\\r");
      } else if (b < 0x20 || b >= 0x7f) {
        shown += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
      } else {
        shown += QLatin1Char(c);
      }
    }
    return QStringLiteral(
               "\n  boxes: [%1]\n  \"Login incorrect\" %2 time(s), connected: %3\n"
               "  router's dial-up log: [%4]\n  transcript (each read ends in \\r\\n):\n    %5")
        .arg(texts().join("] ["))
        .arg(occurrences(transcript, "Login incorrect"))
        .arg(window->routerControl().isConnected() ? QStringLiteral("yes") : QStringLiteral("no"))
        .arg(routerLog().join(" | "), shown)
        .toStdString();
  }

  // The real router, reached from the same window with the right login:
  // login, restart, and the router's log shows dial restarted.
  void expectRealRestartWorks() {
    window->controls().hostitel->setText(env("ROUTER_HOST"));
    window->controls().jmeno->setText(env("ROUTER_USER"));
    window->controls().heslo->setText(env("ROUTER_PASSWORD"));
    messages.clear();
    transcriptFrom_ = window->transcript().bytes().size();
    const int started = countEvents(routerLog(), "dial start");
    window->controls().connectButton->click();
    // A refused login ends the connection and says so at once: no need to
    // wait out the bound then.
    ASSERT_TRUE(FakeRouter::waitFor(
        [&] { return window->controls().restartButton->isEnabled() || !messages.isEmpty(); },
        15000))
        << "the right login was not ready within 15 s:" << whatHappened();
    ASSERT_TRUE(window->controls().restartButton->isEnabled() && messages.isEmpty())
        << "the right login was not taken:" << whatHappened();
    window->controls().restartButton->click();
    EXPECT_TRUE(messages.isEmpty()) << whatHappened();
    EXPECT_TRUE(FakeRouter::waitFor(
        [&] { return countEvents(routerLog(), "dial start") == started + 1; }, 10000))
        << "dial was not started again:" << whatHappened();
  }

  void expectClosesAtOnce() {
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(window->close()) << texts().join("|").toStdString();
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_FALSE(window->routerControl().isConnected());
  }

  std::unique_ptr<app::MainWindow> window;
  std::size_t transcriptFrom_ = 0;
};

TEST_F(RealRouterFaults, RunsUnderAVariantTheseCasesKnow) {
  EXPECT_TRUE(isKnownVariant(runVariant()))
      << "ROUTER_VARIANT is '" << runVariant().toStdString() << "', none of these cases' variants";
}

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
  window->controls().hostitel->setText(c.hostEnv ? env(c.hostEnv) : QString::fromLatin1(c.host));
  const qint64 tookMs = clickSpojit();
  EXPECT_GE(tookMs, c.minMs);
  EXPECT_LT(tookMs, c.maxMs);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith(kConnectionMessage)) << messages[0].text.toStdString();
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

// busybox login pauses, says "Login incorrect" and asks for the login
// again (three times before it hangs up). The window stops at the first
// refusal: it says so in one box, ends the connection and keeps the fields;
// the router's dial-up is left alone, and the right password then works
// from the same window.
TEST_F(RealRouterFaults, WrongPasswordIsRefusedAtTheFirstTryAndTheRightOneWorks) {
  if (!variantIs("usual")) GTEST_SKIP();
  openWindow();
  window->controls().heslo->setText("wrong");
  const QStringList logBefore = routerLog();
  window->controls().connectButton->click();
  // busybox's pause after a wrong password is its own; the refusal comes
  // once the login question asked again has stood still for a second.
  ASSERT_TRUE(FakeRouter::waitFor(
      [&] { return occurrences(transcriptOfThisTry(), "login: ") == 2 || !messages.isEmpty(); },
      15000))
      << "the login was not asked again within 15 s:" << whatHappened();
  QElapsedTimer sinceAskedAgain;
  sinceAskedAgain.start();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !messages.isEmpty(); }, 5000))
      << "no box within 5 s of the question asked again:" << whatHappened();
  EXPECT_GE(sinceAskedAgain.elapsed(), 900) << whatHappened();
  EXPECT_LT(sinceAskedAgain.elapsed(), 1500) << whatHappened();
  EXPECT_EQ(texts(), QStringList{kRefusalMessage}) << whatHappened();
  EXPECT_FALSE(window->routerControl().isConnected()) << whatHappened();
  const QByteArray transcript = transcriptOfThisTry();
  // Asked twice, refused once: the repeated question went unanswered.
  EXPECT_EQ(occurrences(transcript, "Login incorrect"), 1) << whatHappened();
  EXPECT_EQ(occurrences(transcript, "login: "), 2) << whatHappened();
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(window->controls().jmeno->text(), env("ROUTER_USER"));
  EXPECT_EQ(window->controls().heslo->text(), "wrong");
  EXPECT_EQ(routerLog(), logBefore);
  expectRealRestartWorks();
  expectClosesAtOnce();
}

// ---- routers that fail by themselves ------------------------------------------

TEST_F(RealRouterFaults, NothingListeningShowsTheMessageAtOnce) {
  if (!variantIs("no-listener")) GTEST_SKIP();
  openWindow();
  EXPECT_LT(clickSpojit(), 3000);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith(kConnectionMessage)) << messages[0].text.toStdString();
  EXPECT_FALSE(window->routerControl().isConnected());
  expectClosesAtOnce();
}

// A shell prompt with no mark at its end ("router% "): logged in, never ready.
TEST_F(RealRouterFaults, PromptThatNeverMatchesLeavesTheButtonsDisabled) {
  if (!variantIs("prompt-never-matches")) GTEST_SKIP();
  openWindow();
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor(
      [&] { return window->transcript().bytes().find("router% ") != std::string::npos; }, 15000))
      << whatHappened();
  FakeRouter::waitFor([] { return false; }, 1000);
  EXPECT_TRUE(window->routerControl().isConnected());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectClosesAtOnce();
}

TEST_F(RealRouterFaults, ShellEndingAfterLoginLeavesTheButtonsDisabledAndSpojitStartsAgain) {
  if (!variantIs("close-after-login")) GTEST_SKIP();
  openWindow();
  for (int attempt = 0; attempt < 2; ++attempt) {
    window->controls().connectButton->click();
    ASSERT_TRUE(FakeRouter::waitFor([&] { return !window->routerControl().isConnected(); }, 15000));
    EXPECT_FALSE(window->controls().restartButton->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  }
  expectClosesAtOnce();
}

TEST_F(RealRouterFaults, SilentRouterLeavesTheButtonsDisabledAndClosesAtOnce) {
  if (!variantIs("silent")) GTEST_SKIP();
  openWindow();
  window->controls().connectButton->click();
  FakeRouter::waitFor([] { return false; }, 2000);
  EXPECT_TRUE(window->routerControl().isConnected());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_TRUE(window->transcript().empty());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectClosesAtOnce();
}

// Every prompt after the first comes 5 s late; the window waits 2 s.
TEST_F(RealRouterFaults, LatePromptEndsTheActionAtTheLimitAndTheLateOneEnablesAgain) {
  if (!variantIs("prompt-delay")) GTEST_SKIP();
  openWindow();
  window->controls().connectButton->click();
  ASSERT_TRUE(
      FakeRouter::waitFor([&] { return window->controls().restartButton->isEnabled(); }, 15000));
  QElapsedTimer elapsed;
  elapsed.start();
  window->controls().restartButton->click();
  EXPECT_LT(elapsed.elapsed(), 3500);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, router::waitEndMessage(router::WaitEnd::TimedOut) + ".");
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  // The commands did go out: the router's shell runs them when it gets to them.
  EXPECT_TRUE(
      FakeRouter::waitFor([&] { return countEvents(routerLog(), "dial stop") >= 1; }, 10000));
  expectClosesAtOnce();
}

}  // namespace
