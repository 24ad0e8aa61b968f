// The window (offscreen) against routers that misbehave: every case ends
// within its bound, says what it has to say, and leaves the window usable.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>

#include "../app/window_fixture.h"
#include "app/window/bitmap_button.h"
#include "hostile_router.h"
#include "process_memory.h"
#include "responsiveness_probe.h"
#include "router/telnet_codec.h"

namespace {

using namespace std::chrono_literals;
using faults::HostileRouter;
using faults::ResponsivenessProbe;
using faults::Scenario;
using testing_support::FakeRouter;

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "[" + line + "]";
  return out;
}

std::size_t occurrences(std::string_view text, std::string_view word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
    ++n;
  return n;
}

class WindowFaults : public WindowTest {
 protected:
  std::unique_ptr<app::MainWindow> openWindow(Scenario scenario,
                                              std::chrono::milliseconds waitLimit = 2s) {
    hostile = std::make_unique<HostileRouter>(scenario);
    app::MainWindowOptions options = windowOptions();
    options.routerPort = hostile->port();
    options.waitLimit = waitLimit;
    auto window = std::make_unique<app::MainWindow>(options);
    window->show();
    window->controls().hostitel->setText("127.0.0.1");
    window->controls().jmeno->setText("admin");
    window->controls().heslo->setText("secret");
    return window;
  }

  static bool ready(const app::MainWindow& window) {
    return window.controls().restartButton->isEnabled() &&
           window.controls().stopButton->isEnabled();
  }

  void connectAndWaitReady(app::MainWindow& window, int ms = 10000) {
    window.controls().connectButton->click();
    ASSERT_TRUE(FakeRouter::waitFor([&] { return ready(window); }, ms))
        << texts().join("|").toStdString();
  }

  // A good router behind the same address now: the same window logs in and
  // restarts as if nothing had happened, and closes.
  void expectReconnectWorks(app::MainWindow& window) {
    hostile->setScenario(Scenario::Good);
    messages.clear();
    const std::size_t linesBefore = hostile->lines().size();
    // The buttons may still be enabled from the connection before: readiness
    // is the new login answered and the new prompt seen (and answered, once
    // the router has stopped sending).
    window.controls().connectButton->click();
    ASSERT_TRUE(FakeRouter::waitFor([&] {
      return hostile->lines().size() >= linesBefore + 2 &&
             window.transcript().bytes().ends_with("]$ \r\n") && ready(window);
    })) << joined(hostile->lines());
    window.controls().restartButton->click();
    EXPECT_TRUE(window.controls().restartButton->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
    // The router reads the last lines after the first prompt has ended the action.
    FakeRouter::waitFor([&] { return hostile->lines().size() >= linesBefore + 5; });
    const std::vector<std::string> lines = hostile->lines();
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<long>(linesBefore), lines.end()),
        (std::vector<std::string>{"admin", "secret", "killall dial", "killall pppd", "dial &"}))
        << "before: " << linesBefore << ", all: " << joined(lines);
    expectClosesAtOnce(window);
  }

  // Closing stores the login, ends the connection and writes the transcript
  // at once, however stuck the router is.
  void expectClosesAtOnce(app::MainWindow& window) {
    const bool hadTranscript = !window.transcript().empty();
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(window.close()) << texts().join("|").toStdString();
    EXPECT_LT(elapsed.elapsed(), 3000);
    EXPECT_FALSE(window.routerControl().isConnected());
    EXPECT_EQ(QDir(programFolder()).entryList({"*.txt"}, QDir::Files).size(),
              hadTranscript ? 1 : 0);
    EXPECT_TRUE(QFile::exists(settingsFolder() + "/settings"));
  }

  std::unique_ptr<HostileRouter> hostile;
};

// ---- the router hangs up -------------------------------------------------

struct HangUpCase {
  const char* name;
  Scenario scenario;
  std::size_t linesSent;  // what the window had answered before
};

class WindowRouterHangsUp : public WindowFaults,
                            public ::testing::WithParamInterface<HangUpCase> {};

// Nothing waits, so nothing is said: the buttons stay disabled, and
// "&Spojit" starts again.
TEST_P(WindowRouterHangsUp, BeforeTheShellLeavesTheButtonsDisabledAndSpojitStartsAgain) {
  auto window = openWindow(GetParam().scenario);
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor(
      [&] { return hostile->connections() == 1 && !window->routerControl().isConnected(); }, 3000));
  FakeRouter::waitFor([] { return false; }, 200);
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(hostile->lines().size(), GetParam().linesSent);
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectReconnectWorks(*window);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowRouterHangsUp,
                         ::testing::Values(HangUpCase{"before_login", Scenario::CloseBeforeLogin,
                                                      0},
                                           HangUpCase{"after_login", Scenario::CloseAfterLogin, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowFaults, RouterHangingUpMidActionEndsTheWaitWithItsMessage) {
  auto window = openWindow(Scenario::CloseMidAction, 30s);
  connectAndWaitReady(*window);
  QElapsedTimer elapsed;
  elapsed.start();
  window->controls().restartButton->click();
  EXPECT_LT(elapsed.elapsed(), 3000);  // far within the 30 s limit
  ASSERT_EQ(messages.size(), 1);
  // The hang-up ends the wait; when it comes before the last line is out,
  // the send reports the client's own error instead.
  const QStringList expected = {router::waitEndMessage(router::WaitEnd::ConnectionEnded) + ".",
                                "Not Connected."};
  EXPECT_TRUE(expected.contains(messages[0].text)) << messages[0].text.toStdString();
  EXPECT_FALSE(window->routerControl().isConnected());
  expectReconnectWorks(*window);
}

// ---- the router stays connected but never gets to the shell --------------

struct StuckCase {
  const char* name;
  Scenario scenario;
  const char* heard;  // in the transcript ("" for nothing at all)
};

class WindowRouterStuck : public WindowFaults, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(WindowRouterStuck, KeepsTheButtonsDisabledAndTheWindowResponsiveAndClosesAtOnce) {
  auto window = openWindow(GetParam().scenario);
  ResponsivenessProbe probe;
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return hostile->connections() == 1; }));
  FakeRouter::waitFor([] { return false; }, 1500);
  EXPECT_TRUE(window->routerControl().isConnected());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  EXPECT_LT(probe.longestGapMs(), 1000);
  EXPECT_NE(std::string(window->transcript().bytes()).find(GetParam().heard), std::string::npos);
  if (*GetParam().heard == '\0') {
    EXPECT_TRUE(window->transcript().empty());
  }
  expectClosesAtOnce(*window);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowRouterStuck,
                         ::testing::Values(StuckCase{"never_sends_anything", Scenario::Silent, ""},
                                           StuckCase{"prompt_never_matches",
                                                     Scenario::PromptNeverMatches, "router% "}),
                         [](const auto& test) { return std::string(test.param.name); });

// The router asks for the login again after the password: the password
// went out once, the question asked again is never answered (another try
// would send the same login, and routers that count failures lock the
// account), and the window says so and ends the connection soon after that
// question has stood still, keeping the fields for a corrected try.
TEST_F(WindowFaults, WrongPasswordIsSentOnceAndTheRefusalIsShown) {
  auto window = openWindow(Scenario::WrongPassword);
  ResponsivenessProbe probe;
  QElapsedTimer elapsed;
  elapsed.start();
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !messages.isEmpty(); }, 5000))
      << joined(hostile->lines());
  const qint64 tookMs = elapsed.elapsed();
  // The repeated question comes after the router's pause; it must stand
  // still for the dialogue's second before it counts, and not much longer.
  EXPECT_GE(tookMs, HostileRouter::kRefusalPauseMs + 1000 - 50);
  EXPECT_LT(tookMs, HostileRouter::kRefusalPauseMs + 1500);
  ASSERT_EQ(messages.size(), 1) << texts().join("|").toStdString();
  EXPECT_EQ(messages[0].text, router::waitEndMessage(router::WaitEnd::LoginRefused) + ".");
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  EXPECT_FALSE(window->routerControl().isConnected());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(window->controls().hostitel->text(), "127.0.0.1");
  EXPECT_EQ(window->controls().jmeno->text(), "admin");
  EXPECT_EQ(window->controls().heslo->text(), "secret");
  // Whatever was still on its way has arrived: nothing after the password,
  // and no second connection of the program's own.
  FakeRouter::waitFor([] { return false; }, 300);
  EXPECT_EQ(hostile->lines(), (std::vector<std::string>{"admin", "secret"}))
      << joined(hostile->lines());
  EXPECT_EQ(hostile->connections(), 1);
  const std::string_view transcript = window->transcript().bytes();
  EXPECT_EQ(occurrences(transcript, "Login incorrect"), 1) << transcript;
  EXPECT_LT(probe.longestGapMs(), 1000);
  expectReconnectWorks(*window);
}

TEST_F(WindowFaults, PromptThatStopsMatchingEndsTheActionAtTheLimit) {
  auto window = openWindow(Scenario::PromptStopsMatching);
  connectAndWaitReady(*window);
  for (app::BitmapButton* button :
       {window->controls().restartButton, window->controls().stopButton}) {
    messages.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    button->click();
    EXPECT_GE(elapsed.elapsed(), 1900);  // the limit, not sooner
    EXPECT_LT(elapsed.elapsed(), 3500);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, router::waitEndMessage(router::WaitEnd::TimedOut) + ".");
    EXPECT_TRUE(button->isEnabled());
  }
  expectClosesAtOnce(*window);
}

// ---- hostile bytes ---------------------------------------------------------

class WindowFlood : public WindowFaults, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WindowFlood, KeepsMemoryBoundedAndTheWindowResponsive) {
  const std::size_t floodBytes = GetParam();
  auto window = openWindow(Scenario::Flood, 30s);
  hostile->setFloodBytes(floodBytes);
  connectAndWaitReady(*window);
  const long before = faults::statusKb("VmRSS");
  ASSERT_TRUE(faults::resetPeakMemory());
  ResponsivenessProbe probe;
  // A click on the fold toggle in the middle of the flood is handled.
  int toggled = 0;
  QTimer::singleShot(100, window.get(), [&] {
    window->controls().usbToggle->click();
    ++toggled;
  });
  QElapsedTimer elapsed;
  elapsed.start();
  window->controls().restartButton->click();
  const qint64 tookMs = elapsed.elapsed();
  EXPECT_TRUE(hostile->hostileBytesSent());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  EXPECT_EQ(toggled, 1);
  EXPECT_EQ(window->frameGeometry().width(), window->fullWidthValue());
  EXPECT_LT(tookMs, 30000);
  EXPECT_LT(probe.longestGapMs(), 1000) << "over " << tookMs << " ms";
  // The transcript keeps the flood up to its limit, then one marker line.
  const std::string_view transcript = window->transcript().bytes();
  if (floodBytes < transcript::TranscriptBuffer::kDefaultLimit) {
    EXPECT_GE(transcript.size(), floodBytes);
  } else {
    EXPECT_LE(transcript.size(), transcript::TranscriptBuffer::kDefaultLimit +
                                     transcript::TranscriptBuffer::kLimitMarker.size());
    EXPECT_TRUE(transcript.ends_with(transcript::TranscriptBuffer::kLimitMarker));
  }
  // What the transcript keeps, plus a tenth for everything else (the
  // socket's buffer holds 128 KiB): a transcript that moved as it grew
  // would have held two copies at once.
  const long growthKb = faults::statusKb("VmHWM") - before;
  const std::size_t kept = std::min(floodBytes, transcript::TranscriptBuffer::kDefaultLimit);
  if (faults::kMemoryFiguresMeaningful) {
    EXPECT_LT(growthKb, static_cast<long>(kept / 1024 * 11 / 10));
  }
  std::printf(
      "flood: %zu bytes in %lld ms, longest event-loop gap %lld ms, peak memory growth %ld kB\n",
      floodBytes, static_cast<long long>(tookMs), static_cast<long long>(probe.longestGapMs()),
      growthKb);
  expectClosesAtOnce(*window);
}

// The 50 MB of a flood, and four times as much: the second costs no more.
INSTANTIATE_TEST_SUITE_P(Sizes, WindowFlood,
                         ::testing::Values(HostileRouter::kFloodBytes,
                                           4 * HostileRouter::kFloodBytes),
                         [](const auto& test) {
                           return std::to_string(test.param / 1'000'000) + "MB";
                         });

// A sub-negotiation that never ends swallows what follows, but nothing of
// it is kept or answered: memory and the transcript stay as they were.
TEST_F(WindowFaults, EndlessSubnegotiationKeepsMemoryBoundedAndAnswersNothing) {
  auto window = openWindow(Scenario::EndlessSubnegotiation);
  const long before = faults::statusKb("VmRSS");
  ASSERT_TRUE(faults::resetPeakMemory());
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return hostile->hostileBytesSent(); }, 30000));
  FakeRouter::waitFor([] { return false; }, 200);  // what is still on its way
  const long growthKb = faults::statusKb("VmHWM") - before;
  const std::string_view transcript = window->transcript().bytes();
  std::printf(
      "endless sub-negotiation: %zu bytes, transcript %zu bytes, peak memory growth %ld kB\n",
      HostileRouter::kFloodBytes, transcript.size(), growthKb);
  if (faults::kMemoryFiguresMeaningful) {
    EXPECT_LT(growthKb, 16 * 1024);
  }
  // Only the line ends of the empty pieces.
  EXPECT_EQ(transcript.find_first_not_of("\r\n"), std::string_view::npos);
  EXPECT_TRUE(hostile->lines().empty()) << joined(hostile->lines());
  EXPECT_FALSE(ready(*window));
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectClosesAtOnce(*window);
}

TEST_F(WindowFaults, FloodOfNegotiationRequestsNeverReadBackKeepsMemoryBounded) {
  auto window = openWindow(Scenario::NegotiationFlood, 30s);
  const long before = faults::statusKb("VmRSS");
  ASSERT_TRUE(faults::resetPeakMemory());
  ResponsivenessProbe probe;
  connectAndWaitReady(*window, 30000);
  EXPECT_TRUE(hostile->hostileBytesSent());
  const long growthKb = faults::statusKb("VmHWM") - before;
  std::printf(
      "negotiation flood: %zu bytes, %zu answer bytes back, longest event-loop gap %lld ms, "
      "peak memory growth %ld kB\n",
      HostileRouter::kFloodBytes, hostile->answerBytes(),
      static_cast<long long>(probe.longestGapMs()), growthKb);
  EXPECT_LT(probe.longestGapMs(), 1000);
  // Each option is answered a bounded number of times: WILL TERMINAL-TYPE
  // once, then the terminal type until the bound, whatever the flood holds.
  EXPECT_LE(hostile->answerBytes(), 3 + 10 * (router::TelnetCodec::kMaxAnswersPerOption - 1));
  // The answers the router does not read must not pile up in our memory.
  if (faults::kMemoryFiguresMeaningful) {
    EXPECT_LT(growthKb, 16 * 1024);
  }
  window->controls().restartButton->click();
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  expectClosesAtOnce(*window);
}

struct HostileBytesCase {
  const char* name;
  Scenario scenario;
  char byte;          // the transcript holds at least `count` of it and at
  std::size_t count;  // most `most`: text came through, commands did not
  std::size_t most = std::numeric_limits<std::size_t>::max();
};

class WindowHostileBytes : public WindowFaults,
                           public ::testing::WithParamInterface<HostileBytesCase> {};

TEST_P(WindowHostileBytes, LoginAndRestartStillWork) {
  auto window = openWindow(GetParam().scenario);
  connectAndWaitReady(*window);
  window->controls().restartButton->click();
  EXPECT_TRUE(hostile->hostileBytesSent());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  FakeRouter::waitFor([&] { return hostile->lines().size() >= 5; });
  const std::vector<std::string> lines = hostile->lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"admin", "secret", "killall dial", "killall pppd",
                                             "dial &"}));
  const std::string_view transcript = window->transcript().bytes();
  const auto found =
      static_cast<std::size_t>(std::count(transcript.begin(), transcript.end(), GetParam().byte));
  EXPECT_GE(found, GetParam().count);
  EXPECT_LE(found, GetParam().most);
  EXPECT_NE(transcript.find("router login: "), std::string_view::npos);
  expectClosesAtOnce(*window);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowHostileBytes,
    ::testing::Values(
        // Thrown away up to its IAC SE, however long: none of it is text.
        HostileBytesCase{"long_subnegotiation", Scenario::LongSubnegotiation, 'x', 0, 0},
        // 64 KiB of 255 on the wire are 32 KiB of data bytes 255, and one more
        // from the doubled 255 behind the requests.
        HostileBytesCase{"iac_255_everywhere", Scenario::Iac255Everywhere, '\xff', 32769},
        // Three NUL bytes, then a thousand in each of the three megabyte lines
        // before the prompt.
        HostileBytesCase{"nul_and_megabyte_lines", Scenario::NulAndMegabyteLines, '\0', 3003}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- the address -------------------------------------------------------------

TEST_F(WindowFaults, NameThatCannotBeResolvedShowsTheConnectionMessage) {
  auto window = openWindow(Scenario::Good);
  // A label longer than 63 bytes fails inside the resolver, before any
  // query leaves the machine; a silent name server is the look-up bound's test.
  window->controls().hostitel->setText(QString(64, QLatin1Char('a')) + QStringLiteral(".invalid"));
  QElapsedTimer elapsed;
  elapsed.start();
  window->controls().connectButton->click();
  EXPECT_LT(elapsed.elapsed(), 11000);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith("Vypršel čas spojení\r\nProvedte kontrolu parametru\r\n"
                                          "Název routeru "))
      << messages[0].text.toStdString();
  EXPECT_EQ(hostile->connections(), 0);
  window->controls().hostitel->setText("127.0.0.1");
  expectReconnectWorks(*window);
}

}  // namespace
