#include "cmdline/command_line_runner.h"

#include <gtest/gtest.h>

#include "fake_router_window.h"
#include "fake_router.h"

namespace {

using namespace std::chrono_literals;
using cmdline::Step;
using testing_support::FakeRouter;
using testing_support::FakeRouterWindow;

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control has to be pointed at the fake's own port before the first run; the parameters
    // carry a host but no port.
    control.setPort(fake.port());
    // Kept short so that cases whose router withholds a prompt end soon. The suite with a slowed
    // shell raises it before its run.
    control.setWaitLimit(500ms);
  }

  cmdline::ExitStatus run(const std::vector<std::string>& parameters) {
    return cmdline::runSteps(cmdline::planSteps(parameters), control, window,
                             [this](const std::string& line) { details.push_back(line); });
  }

  FakeRouter fake;
  FakeRouterWindow window;
  router::TelnetClient client;
  router::RouterControl control{window, client};
  std::vector<std::string> details;  // the lines added on standard error
};

TEST_F(RunnerTest, RestartWithTheGivenLogin) {
  EXPECT_EQ(run({"host.127.0.0.1", "uziv.root", "heslo.tajne.heslo", "pripoj"}), cmdline::kExitOk);
  EXPECT_EQ(fake.lines(),
            (QList<QByteArray>{"root", "tajne.heslo", "killall dial", "killall pppd", "dial &"}));
  EXPECT_TRUE(window.errors.isEmpty());
}

TEST_F(RunnerTest, TheLoginsBytesReachTheRouterAsGiven) {
  // Windows-1250 and a lone continuation byte: no valid UTF-8, so decoding
  // and encoding again would send EF BF BD in their place.
  const std::string user = "spr\xe1vce", password = "t\xe1jn\xe9\x80";
  EXPECT_EQ(run({"host.127.0.0.1", "uziv." + user, "heslo." + password, "pripoj"}),
            cmdline::kExitOk);
  // Stops the test here if the login did not arrive, since the two lines are indexed next.
  ASSERT_GE(fake.lines().size(), 2);
  EXPECT_EQ(fake.lines()[0].toStdString(), user);
  EXPECT_EQ(fake.lines()[1].toStdString(), password);
}

TEST_F(RunnerTest, FieldsOnlyNeverConnect) {
  EXPECT_EQ(run({"host.10.0.0.1"}), cmdline::kExitOk);
  EXPECT_EQ(window.hostText, "10.0.0.1");
  EXPECT_EQ(fake.connections(), 0);
}

class TypoBesideAnAction : public RunnerTest,
                           public ::testing::WithParamInterface<std::vector<std::string>> {};

// The stored router (the window's host) is there and would take the restart.
TEST_P(TypoBesideAnAction, ConnectsToNoRouter) {
  // The status is left out on purpose of the checks: what counts is that a plan with a typo in it
  // reaches no router, even though the action by itself would.
  run(GetParam());
  EXPECT_EQ(fake.connections(), 0);
  EXPECT_TRUE(fake.lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Typos, TypoBesideAnAction,
                         ::testing::Values(std::vector<std::string>{"--host", "10.0.0.2", "pripoj"},
                                           std::vector<std::string>{"hsot.10.0.0.2", "pripoj"},
                                           std::vector<std::string>{"odpoj", "heslo=secret"}));

TEST_F(RunnerTest, SecondActionReusesTheConnectionToTheSameRouter) {
  EXPECT_EQ(run({"pripoj", "odpoj"}), cmdline::kExitOk);
  EXPECT_EQ(fake.connections(), 1);
  EXPECT_EQ(window.connectionMessages, 0);
  EXPECT_EQ(fake.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &",
                                                    "killall dial", "killall pppd"}));
}

TEST_F(RunnerTest, ActionAfterAnotherHostGoesToThatRouter) {
  FakeRouter second;
  // Both fakes listen on loopback; the address tells them apart.
  control.setPort(fake.port());
  EXPECT_EQ(run({"pripoj"}), cmdline::kExitOk);
  // Changed between the two runs, so that the connection opened for the new host lands on the
  // second fake while the first one keeps its session.
  control.setPort(second.port());
  EXPECT_EQ(run({"host.localhost", "odpoj"}), cmdline::kExitOk);
  EXPECT_EQ(second.connections(), 1);
  EXPECT_EQ(second.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd"}));
  // Two login lines and three restart commands. A sixth line would mean that the stop went to the
  // old router.
  EXPECT_EQ(fake.lines().size(), 5);
}

// The run is done only when the router's shell has taken the last line: a
// run that returned sooner would hang up on a shell with "dial &" unread.
struct ShellCase {
  const char* name;
  // Called before the test looks at echo, so a case can switch echo on here and have the greeting
  // announce it.
  std::function<void(FakeRouter::Script&)> arrange;
};

class RunnerEndsAfterTheLastLine : public RunnerTest,
                                   public ::testing::WithParamInterface<ShellCase> {};

TEST_P(RunnerEndsAfterTheLastLine, WhateverItsShellShows) {
  FakeRouter::Script& script = fake.script();
  script.commandMs = 100;  // slow enough for a premature end to show
  GetParam().arrange(script);
  if (script.echo) script.greeting.prepend("\xff\xfb\x01");  // WILL ECHO
  control.setWaitLimit(3s);
  EXPECT_EQ(run({"pripoj"}), cmdline::kExitOk) << window.errors.join(" | ").toStdString();
  EXPECT_EQ(fake.lines(),
            (QList<QByteArray>{"admin", "secret", "killall dial", "killall pppd", "dial &"}));
}

INSTANTIATE_TEST_SUITE_P(
    Routers, RunnerEndsAfterTheLastLine,
    ::testing::Values(ShellCase{"slow_prompts", [](FakeRouter::Script& s) { s.echo = true; }},
                      ShellCase{"one_prompt_for_lines_typed_ahead",
                                [](FakeRouter::Script& s) {
                                  s.echo = true;
                                  // Three commands typed ahead may then bring a single prompt.
                                  // Counting one prompt for each command would wait for two more
                                  // that never come.
                                  s.promptOnlyWhenIdle = true;
                                }},
                      ShellCase{"prompt_with_two_marks",
                                [](FakeRouter::Script& s) {
                                  s.echo = true;
                                  // One prompt holds the mark > twice. Counting marks would take
                                  // it for two prompts and end the run while a command is still
                                  // unread.
                                  s.prompt = "a>b>";
                                }},
                      ShellCase{"no_echo", [](FakeRouter::Script&) {}},
                      ShellCase{"no_echo_prompt_with_two_marks",
                                [](FakeRouter::Script& s) { s.prompt = "a>b>"; }}),
    [](const auto& test) { return std::string(test.param.name); });

struct FailureCase {
  const char* name;
  std::function<void(FakeRouter&, router::RouterControl&)> arrange;
  cmdline::ExitStatus status;
  // The error text reported, "" for none (the connection box is counted apart).
  std::string message;
  std::string detail;           // the one line added: host and reason, or the router's last line
  QList<QByteArray> linesSent;  // everything the router received
};

class RunnerFailures : public RunnerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunnerFailures, EndWithTheirStatus) {
  GetParam().arrange(fake, control);
  EXPECT_EQ(run({"pripoj", "odpoj"}), GetParam().status);
  const QStringList expected = GetParam().message.empty()
                                   ? QStringList()
                                   : QStringList{QString::fromStdString(GetParam().message)};
  EXPECT_EQ(window.errors, expected) << window.errors.join(" | ").toStdString();
  if (GetParam().status == cmdline::kExitConnectionFailed) {
    EXPECT_EQ(window.connectionMessages, 1);
  }
  // The remaining parameters are skipped: the stop's commands never go out.
  EXPECT_EQ(fake.lines(), GetParam().linesSent);
  EXPECT_EQ(details, std::vector<std::string>{GetParam().detail});
}

const QList<QByteArray> kNothing;
const QList<QByteArray> kLogin = {"admin", "secret"};
const QList<QByteArray> kLoginAndRestart = {"admin", "secret", "killall dial", "killall pppd",
                                            "dial &"};
const std::string kNotReady = "Router neposlal výzvu včas";

INSTANTIATE_TEST_SUITE_P(
    Statuses, RunnerFailures,
    ::testing::Values(
        FailureCase{"refused", [](FakeRouter&, router::RouterControl& c) { c.setPort(1); },
                    cmdline::kExitConnectionFailed, "", "127.0.0.1: Router spojení odmítl: na portu 23 nic nenaslouchá.", kNothing},
        // No prompt mark ends the line ("router# " is a root shell's).
        FailureCase{"prompt_never_matches",
                    [](FakeRouter& f, router::RouterControl&) { f.script().prompt = "router% "; },
                    cmdline::kExitNotReady, kNotReady,
                    "127.0.0.1 naposledy poslal: \"router login: Password: router% \"", kLogin},
        // The router asks for the login again: refused once that question
        // has stood still, well within the limit, and never answered.
        FailureCase{"login_asked_again",
                    [](FakeRouter& f, router::RouterControl& c) {
                      f.script().prompt = "\r\nLogin incorrect\r\nrouter login: ";
                      c.setWaitLimit(5s);
                    },
                    cmdline::kExitLoginRefused, "Router odmítl jméno nebo heslo",
                    "127.0.0.1 naposledy poslal: \"router login: \"", kLogin},
        // "Login incorrect" and no question after it: nothing to answer.
        FailureCase{"login_incorrect_and_nothing_asked",
                    [](FakeRouter& f, router::RouterControl&) {
                      f.script().prompt = "\r\nLogin incorrect\r\n";
                    },
                    cmdline::kExitNotReady, kNotReady, "127.0.0.1 naposledy poslal: \"Login incorrect\"",
                    kLogin},
        // Never the password, also from a router that echoes it.
        FailureCase{"echoes_the_password",
                    [](FakeRouter& f, router::RouterControl&) {
                      f.script().prompt = "\r\nbad: secret\r\n";
                    },
                    cmdline::kExitNotReady, kNotReady, "127.0.0.1 naposledy poslal: \"bad: ***\"", kLogin},
        FailureCase{
            "closes_after_login",
            [](FakeRouter& f, router::RouterControl&) { f.script().closeAfterLogin = true; },
            cmdline::kExitConnectionEnded, "Router ukončil spojení",
            "127.0.0.1 naposledy poslal: \"router login: Password: \"", kLogin},
        FailureCase{
            "no_prompt_after_commands",
            [](FakeRouter& f, router::RouterControl&) { f.script().promptAfterCommands = false; },
            cmdline::kExitPromptTimedOut, kNotReady,
            "127.0.0.1 naposledy poslal: \"router login: Password: [router /]$ \"", kLoginAndRestart}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Usage, NamesTheKeysTheActionsAndEveryExitStatus) {
  const std::string usage = cmdline::usageText();
  for (const char* word : {"host.", "uziv.", "heslo.", "pripoj", "odpoj", "výpisu procesů"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  for (int status = cmdline::kExitOk; status <= cmdline::kExitLoginRefused; ++status) {
    EXPECT_NE(usage.find("  " + std::to_string(status) + "  "), std::string::npos) << status;
  }
}

}  // namespace
