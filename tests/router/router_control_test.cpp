#include "router/router_control.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "fake_router_window.h"
#include "fake_router.h"

namespace {

using namespace std::chrono_literals;
using router::RouterControl;
using router::WaitEnd;
using testing_support::FakeRouter;

using testing_support::FakeRouterWindow;

class RouterControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&control, &RouterControl::readinessSet,
                     [this](bool ready) { readiness << ready; });
    control.setPort(fake.port());
    control.setWaitLimit(3s);
  }

  void loginAndWaitReady() {
    ASSERT_TRUE(control.connectToRouter());
    ASSERT_TRUE(FakeRouter::waitFor([&] { return control.isReady(); }));
  }

  FakeRouter fake;
  FakeRouterWindow window;
  router::TelnetClient client;
  RouterControl control{window, client};
  QList<bool> readiness;  // as announced, in order
};

TEST_F(RouterControlTest, LogsInAndBecomesReadyAtThePrompt) {
  loginAndWaitReady();
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"admin", "secret"}));
  EXPECT_EQ(readiness, (QList<bool>{false, true}));
  EXPECT_EQ(window.transcript, "router login: \r\nPassword: \r\n[router /]$ \r\n");
}

// A router that asks for the terminal type before its login (as inetutils
// telnetd does) reads our answers on the wire, ahead of the user name.
TEST_F(RouterControlTest, NegotiationIsAnsweredOnTheWire) {
  const QByteArray doTerminalType("\xff\xfd\x18", 3);
  const QByteArray sendTerminalType("\xff\xfa\x18\x01\xff\xf0", 6);
  fake.script().greeting = doTerminalType + sendTerminalType + "router login: ";
  loginAndWaitReady();
  const QByteArray willTerminalType("\xff\xfb\x18", 3);
  const QByteArray isDumb(
      "\xff\xfa\x18\x00"
      "dumb\xff\xf0",
      10);
  EXPECT_EQ(fake.received().toHex(' ').toStdString(),
            (willTerminalType + isDumb + "admin\r\nsecret\r\n").toHex(' ').toStdString());
}

TEST_F(RouterControlTest, ReadsTheFieldsAtTheMomentOfThePrompt) {
  fake.script().greeting.clear();  // nothing until the test says so
  ASSERT_TRUE(control.connectToRouter());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return fake.connections() == 1; }));
  window.user = "changed";
  window.pass.clear();
  fake.send("login: ");
  ASSERT_TRUE(FakeRouter::waitFor([&] { return fake.lines().size() == 2; }));
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"changed", ""}));
}

TEST_F(RouterControlTest, RestartSendsTheThreeLinesAndEndsAtThePrompt) {
  loginAndWaitReady();
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));
  EXPECT_TRUE(control.isReady());
  EXPECT_EQ(readiness, (QList<bool>{false, true, true}));  // the action's prompt too
  EXPECT_FALSE(control.promptPending());
}

TEST_F(RouterControlTest, StopSendsTheTwoLines) {
  loginAndWaitReady();
  EXPECT_EQ(control.stop(), WaitEnd::Done);
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd"}));
  EXPECT_EQ(readiness, (QList<bool>{false, true, true}));
}

TEST_F(RouterControlTest, ActionWithoutPromptEndsAfterTheLimitAndStaysReady) {
  loginAndWaitReady();
  fake.script().promptAfterCommands = false;
  control.setWaitLimit(300ms);
  EXPECT_EQ(control.restart(), WaitEnd::TimedOut);
  EXPECT_TRUE(control.isReady());
  EXPECT_FALSE(router::waitEndMessage(WaitEnd::TimedOut).isEmpty());
}

TEST_F(RouterControlTest, ActionEndsWhenTheRouterClosesDuringTheWait) {
  loginAndWaitReady();
  fake.script().promptAfterCommands = false;
  QTimer::singleShot(100, &fake, [&] { fake.closeConnection(); });
  EXPECT_EQ(control.restart(), WaitEnd::ConnectionEnded);
  EXPECT_FALSE(control.isReady());
  EXPECT_EQ(readiness.last(), false);
  EXPECT_FALSE(control.isConnected());
  // The end of the connection came as one last empty piece.
  EXPECT_TRUE(window.transcript.endsWith("[router /]$ \r\n\r\n"));
}

TEST_F(RouterControlTest, ActionEndsWhenTheWindowCloses) {
  loginAndWaitReady();
  fake.script().promptAfterCommands = false;
  QTimer::singleShot(100, &control, [&] { control.abortWaits(); });
  EXPECT_EQ(control.stop(), WaitEnd::WindowClosed);
  EXPECT_TRUE(router::waitEndMessage(WaitEnd::WindowClosed).isEmpty());
}

// The second action pressed while the first waits: one prompt ends both.
TEST_F(RouterControlTest, NestedActionsShareOnePrompt) {
  loginAndWaitReady();
  fake.script().promptAfterCommands = false;
  WaitEnd inner = WaitEnd::TimedOut;
  bool stopWaitingInside = false;
  QTimer::singleShot(50, &control, [&] {
    QTimer::singleShot(100, &fake, [&] {
      stopWaitingInside = control.promptPending();
      fake.send("[router /]$ ");
    });
    inner = control.stop();
  });
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(inner, WaitEnd::Done);
  EXPECT_TRUE(stopWaitingInside);
  EXPECT_TRUE(control.isReady());
  EXPECT_FALSE(control.promptPending());
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &",
                                                    "killall dial", "killall pppd"}));
}

// The first prompt ends the action; the shell's queue of commands is done
// only when every line has had its prompt.
TEST_F(RouterControlTest, CommandsAreDoneWhenEveryLineHadItsPrompt) {
  loginAndWaitReady();
  fake.script().promptAfterCommands = false;
  control.setWaitLimit(300ms);
  QTimer::singleShot(50, &fake, [&] { fake.send("[router /]$ "); });
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(control.waitForCommandsDone(), WaitEnd::TimedOut);
  fake.send("[router /]$ [router /]$ ");  // two prompts in one piece
  EXPECT_EQ(control.waitForCommandsDone(), WaitEnd::Done);
}

// A read may end inside a keyword: each is still answered once.
TEST_F(RouterControlTest, KeywordsCutBetweenReadsAreAnswered) {
  fake.script().greeting = "router log";
  fake.script().passwordPrompt = "Pass";
  fake.script().prompt = "[router /]";
  fake.script().promptAfterCommands = false;
  // The rest of each keyword once its beginning has been read on its own.
  const auto rest = [&](const QByteArray& seen, const QByteArray& then) {
    ASSERT_TRUE(FakeRouter::waitFor([&] { return window.transcript.endsWith(seen + "\r\n"); }));
    fake.send(then);
  };
  ASSERT_TRUE(control.connectToRouter());
  rest("router log", "in: ");
  rest("Pass", "word: ");
  rest("[router /]", "$ ");
  ASSERT_TRUE(FakeRouter::waitFor([&] { return control.isReady(); }));
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"admin", "secret"}));

  QTimer::singleShot(0, &fake, [&] {
    fake.send("[router /]");
    QTimer::singleShot(0, &fake, [&] { rest("[router /]", "$ "); });
  });
  EXPECT_EQ(control.restart(), WaitEnd::Done);
}

// A read that ends inside a line that goes on is not a question: the
// router is answered once it has stopped sending.
TEST_F(RouterControlTest, LineCutAfterAKeywordIsNotAnswered) {
  fake.script().prompt = "\r\nLast login";
  ASSERT_TRUE(control.connectToRouter());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return window.transcript.endsWith("Last login\r\n"); }));
  fake.script().prompt = "[router /]$ ";
  fake.send(": Fri Dec 25 04:00:01 2026 from 10.0.0.2\r\n[router /]$ ");
  ASSERT_TRUE(FakeRouter::waitFor([&] { return control.isReady(); }));
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(fake.lines(),
            (QList<QByteArray>{"admin", "secret", "killall dial", "killall pppd", "dial &"}));
}

// A wait that ran out leaves its lines queued in the router's shell: the
// next press does not type them again, until their prompts have come.
TEST_F(RouterControlTest, PressAfterAWaitRanOutDoesNotSendTheQueuedLinesAgain) {
  loginAndWaitReady();
  fake.script().promptAfterCommands = false;
  control.setWaitLimit(300ms);
  EXPECT_EQ(control.restart(), WaitEnd::TimedOut);
  EXPECT_EQ(control.restart(), WaitEnd::TimedOut);
  EXPECT_TRUE(control.isReady());
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));

  fake.script().promptAfterCommands = true;
  QTimer::singleShot(100, &fake, [&] { fake.send("[router /]$ [router /]$ [router /]$ "); });
  EXPECT_EQ(control.stop(), WaitEnd::Done);
  EXPECT_EQ(fake.lines().mid(5), (QList<QByteArray>{"killall dial", "killall pppd"}));
}

// Nothing waits before an action whose predecessor ended at its prompt: a
// router whose prompt changes from line to line never shows the one the
// queue would be counted by.
TEST_F(RouterControlTest, ActionAfterOneThatEndedAtItsPromptSendsAtOnce) {
  fake.script().numberedPrompts = true;
  loginAndWaitReady();
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(control.stop(), WaitEnd::Done);
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(fake.lines().mid(2),
            (QList<QByteArray>{"killall dial", "killall pppd", "dial &", "killall dial",
                               "killall pppd", "killall dial", "killall pppd", "dial &"}));
}

// A slow shell shows each prompt and at once echoes the next line typed
// ahead on it: the action still ends at its first prompt, within its bound.
TEST_F(RouterControlTest, SlowShellEndsTheActionAtItsFirstPrompt) {
  fake.script().echo = true;
  fake.script().commandMs = 400;
  loginAndWaitReady();
  control.setWaitLimit(1s);
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(control.waitForCommandsDone(), WaitEnd::Done);
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));
}

TEST_F(RouterControlTest, SerialLinkTurnsActionsIntoABeep) {
  loginAndWaitReady();
  control.markSerialUsed();
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(control.stop(), WaitEnd::Done);
  EXPECT_EQ(window.beeps, 2);
  EXPECT_TRUE(control.serialUsed());
  EXPECT_TRUE(control.isReady());
  EXPECT_FALSE(control.promptPending());
  FakeRouter::waitFor([] { return false; }, 100);
  EXPECT_EQ(fake.lines().size(), 2);  // the login only
}

TEST_F(RouterControlTest, ConnectingTwiceShowsTheMessageAndKeepsTheConnection) {
  loginAndWaitReady();
  EXPECT_FALSE(control.connectToRouter());
  EXPECT_EQ(window.connectionReasons, QStringList{"Spojení s routerem už je navázáno."});
  EXPECT_TRUE(control.isConnected());
  EXPECT_EQ(fake.connections(), 1);
  EXPECT_EQ(control.restart(), WaitEnd::Done);
}

// The box's third line says which failure it was.
TEST_F(RouterControlTest, FailedConnectionsSayWhichFailureItWas) {
  struct Case {
    QString host;
    quint16 port;
    QString reason;
  };
  const QList<Case> cases = {
      {"127.0.0.1", 1, "Router spojení odmítl: na portu 23 nic nenaslouchá."},
      {"", 0, "Adresa routeru není vyplněna."},
      {"  ", 0, "Adresa routeru není vyplněna."},
      // A label longer than 63 bytes fails inside the resolver, before any
      // query leaves the machine: either of the look-up's lines (not found,
      // or the resolver's words).
      {QString(64, QLatin1Char('a')) + ".invalid", 0, "Název routeru "},
  };
  for (const Case& c : cases) {
    window.connectionReasons.clear();
    window.hostText = c.host;
    control.setPort(c.port != 0 ? c.port : fake.port());
    EXPECT_FALSE(control.connectToRouter()) << c.host.toStdString();
    ASSERT_EQ(window.connectionReasons.size(), 1) << c.host.toStdString();
    EXPECT_TRUE(window.connectionReasons[0].startsWith(c.reason))
        << window.connectionReasons[0].toStdString();
    EXPECT_EQ(control.connectionFailure(), window.connectionReasons[0]);
    EXPECT_FALSE(control.isConnected());
  }
  EXPECT_EQ(fake.connections(), 0);
}

// The end of a connection turns readiness off at once; an action on it
// sends nothing and says the router ended it.
TEST_F(RouterControlTest, ActionOnAnEndedConnectionSendsNothing) {
  loginAndWaitReady();
  fake.closeConnection();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !control.isConnected(); }));
  EXPECT_FALSE(control.isReady());
  EXPECT_EQ(readiness, (QList<bool>{false, true, false}));
  EXPECT_EQ(control.restart(), WaitEnd::ConnectionEnded);
  EXPECT_EQ(control.stop(), WaitEnd::ConnectionEnded);
  EXPECT_FALSE(control.promptPending());
  // Connecting again runs the login again.
  ASSERT_TRUE(control.connectToRouter());
  EXPECT_FALSE(control.isReady());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return control.isReady(); }));
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"admin", "secret", "admin", "secret"}));
}

TEST_F(RouterControlTest, CredentialsGoOutByteForByte) {
  window.user = QStringLiteral("správce").toUtf8();
  window.pass = "hesl\xed\xe8ko";  // Windows-1250, not UTF-8
  loginAndWaitReady();
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{window.user, window.pass}));
}

TEST_F(RouterControlTest, ReadinessWaitEndsAtTheLimitWhenNoPromptComes) {
  fake.script().prompt = "router% ";
  control.setWaitLimit(300ms);
  ASSERT_TRUE(control.connectToRouter());
  EXPECT_EQ(control.waitUntilReady(), WaitEnd::TimedOut);
  EXPECT_FALSE(control.isReady());
}

// Routers whose shell asks less: no login at all, a user name alone, a root
// shell's "#".
TEST_F(RouterControlTest, RouterWithoutALoginIsReadyOnceItsPromptStandsStill) {
  fake.script().greeting = "\r\n[router /]$ ";
  ASSERT_TRUE(control.connectToRouter());
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(control.waitUntilReady(), WaitEnd::Done);
  EXPECT_GE(clock.elapsed(), router::kStillTime.count() - 50);
  EXPECT_TRUE(fake.received().isEmpty());  // neither credential
}

// The wait for a prompt to stand still ends with the connection: a router
// that hangs up right after it is not taken for ready.
TEST_F(RouterControlTest, PromptStandingStillAfterTheHangUpIsNoShell) {
  fake.script().greeting.clear();
  ASSERT_TRUE(control.connectToRouter());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return fake.connections() == 1; }));
  fake.send("\r\n[router /]$ ");
  ASSERT_TRUE(FakeRouter::waitFor([&] { return window.transcript.contains("[router /]$ "); }));
  fake.closeConnection();
  FakeRouter::waitFor([] { return false; }, static_cast<int>(router::kStillTime.count()) + 300);
  EXPECT_FALSE(control.isReady());
  EXPECT_FALSE(readiness.contains(true));
}

TEST_F(RouterControlTest, UserNameWithoutAPasswordIsEnough) {
  fake.script().passwordPrompt = "admin\r\n[router /]$ ";
  loginAndWaitReady();
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"admin"}));
}

TEST_F(RouterControlTest, RootShellIsReadyAndEndsTheAction) {
  fake.script().prompt = "\r\n[router /]# ";
  loginAndWaitReady();
  EXPECT_EQ(control.restart(), WaitEnd::Done);
  EXPECT_EQ(control.waitForCommandsDone(), WaitEnd::Done);
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));
}

// A router that asks for the login again after the password refused it:
// the same credentials are not tried again, and the wait says why it ended.
TEST_F(RouterControlTest, RefusedLoginEndsTheWaitAndTheConnection) {
  fake.script().prompt = "\r\nLogin incorrect\r\nrouter login: ";
  ASSERT_TRUE(control.connectToRouter());
  EXPECT_EQ(control.waitUntilReady(), WaitEnd::LoginRefused);
  EXPECT_FALSE(control.isConnected());
  EXPECT_FALSE(control.isReady());
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"admin", "secret"}));
  EXPECT_TRUE(window.errors.isEmpty());  // the wait's caller tells
  EXPECT_EQ(router::waitEndMessage(WaitEnd::LoginRefused),
            QStringLiteral("Router odmítl jméno nebo heslo"));
}

// With no wait running (the window after "&Spojit"), the window is told.
TEST_F(RouterControlTest, RefusedLoginWithoutAWaitIsReported) {
  fake.script().prompt = "\r\nLogin incorrect\r\nrouter login: ";
  ASSERT_TRUE(control.connectToRouter());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !control.isConnected(); }));
  EXPECT_EQ(window.errors, QStringList{QStringLiteral("Router odmítl jméno nebo heslo")});
  EXPECT_EQ(fake.lines(), (QList<QByteArray>{"admin", "secret"}));
  // "&Spojit" tries again, with what the fields hold then.
  fake.script().prompt = "[router /]$ ";
  loginAndWaitReady();
  EXPECT_EQ(fake.connections(), 2);
}

TEST_F(RouterControlTest, ReadinessWaitEndsWhenTheRouterClosesAfterLogin) {
  fake.script().closeAfterLogin = true;
  ASSERT_TRUE(control.connectToRouter());
  EXPECT_EQ(control.waitUntilReady(), WaitEnd::ConnectionEnded);
}

// Each connection starts afresh: the last line quoted is its own, and the
// codec answers the new router's options as a new peer's.
TEST_F(RouterControlTest, NewConnectionForgetsTheLastOnesLineAndOptions) {
  const QByteArray willEcho("\xff\xfb\x01", 3);
  const QByteArray doEcho("\xff\xfd\x01", 3);
  fake.script().greeting = willEcho + "router login: ";
  loginAndWaitReady();
  EXPECT_TRUE(control.lastLine().text().ends_with("[router /]$ "));
  fake.closeConnection();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !control.isConnected(); }));

  fake.script().greeting = willEcho;  // and then silence
  ASSERT_TRUE(control.connectToRouter());
  ASSERT_TRUE(FakeRouter::waitFor([&] { return fake.received() == doEcho; }));
  EXPECT_EQ(control.lastLine().text(), "");
}

// A send of an answer that fails ends the connection and says so: the wait
// for readiness ends at once instead of at its limit.
TEST_F(RouterControlTest, FailedSendOfAnAnswerEndsTheWait) {
  control.setWaitLimit(3s);
  window.onUserNameRead = [&] { client.disconnectFromRouter(); };
  ASSERT_TRUE(control.connectToRouter());
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(control.waitUntilReady(), WaitEnd::ConnectionEnded);
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_FALSE(control.isConnected());
}

TEST_F(RouterControlTest, WaitWithoutConnectionEndsAtOnce) {
  EXPECT_EQ(control.waitUntilReady(), WaitEnd::ConnectionEnded);
}

TEST_F(RouterControlTest, DisconnectIsHarmlessWhenRepeated) {
  control.disconnectFromRouter();
  loginAndWaitReady();
  control.disconnectFromRouter();
  control.disconnectFromRouter();
  EXPECT_FALSE(control.isConnected());
}

}  // namespace
