#include "router/login_dialogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace router {
// Names in the failures' messages.
void PrintTo(DialogueEvent event, std::ostream* out);
}  // namespace router

namespace {

using namespace std::chrono_literals;
using router::DialogueEvent;
using router::DialogueStep;
using router::DialogueWait;
using router::LoginDialogue;
using Phase = router::LoginDialogue::Phase;

const char* nameOf(DialogueEvent event) {
  switch (event) {
    case DialogueEvent::None:
      return "None";
    case DialogueEvent::SendUserName:
      return "SendUserName";
    case DialogueEvent::SendPassword:
      return "SendPassword";
    case DialogueEvent::Prompt:
      return "Prompt";
    case DialogueEvent::Refused:
      return "Refused";
  }
  return "?";
}

// A dialogue fed as a router sends it, on a clock of its own: the one wait
// the dialogue asks for runs out when the router stays silent long enough.
class Router {
 public:
  explicit Router(LoginDialogue& dialogue) : dialogue_(dialogue) {}

  void send(std::string_view piece) { follow(dialogue_.feed(piece)); }

  void pause(std::chrono::milliseconds silence) {
    while (left_ && *left_ <= silence) {
      silence -= *left_;
      left_.reset();
      follow(dialogue_.waitOver());
    }
    if (left_) *left_ -= silence;
  }

  // What the dialogue did since the last call.
  std::vector<DialogueEvent> taken() { return std::exchange(events_, {}); }

 private:
  void follow(const DialogueStep& step) {
    if (step.event != DialogueEvent::None) events_.push_back(step.event);
    switch (step.wait) {
      case DialogueWait::Keep:
        break;
      case DialogueWait::Stop:
        left_.reset();
        break;
      case DialogueWait::Settle:
      case DialogueWait::Still:
        left_ = router::waitTime(step.wait);
        break;
    }
  }

  LoginDialogue& dialogue_;
  std::optional<std::chrono::milliseconds> left_;
  std::vector<DialogueEvent> events_;
};

// What the router sends before it pauses (0: it goes on at once), and what
// the dialogue must have done by the end of the pause.
struct Turn {
  std::string text;
  std::chrono::milliseconds pause{0};
  DialogueEvent does = DialogueEvent::None;
};

struct DialogueCase {
  const char* name;
  std::vector<Turn> turns;
};

// How a turn's text is cut into reads.
enum class Cut { Whole, AtByte, EveryByte, EveryByteSlowly };

// Between the bytes of a slow router: less than any wait.
constexpr auto kSlowGap = 100ms;

std::vector<std::string> readsOf(const std::string& text, Cut cut, std::size_t at) {
  switch (cut) {
    case Cut::Whole:
      return {text};
    case Cut::AtByte:
      return {text.substr(0, at), text.substr(at)};
    case Cut::EveryByte:
    case Cut::EveryByteSlowly:
      break;
  }
  std::vector<std::string> reads;
  for (const char c : text) reads.emplace_back(1, c);
  return reads;
}

using Done = std::vector<std::vector<DialogueEvent>>;  // each turn's events

// What the dialogue does in each turn, `cutTurn` cut as `cut` says and the
// others as `others`; then a long silence, which must bring nothing more.
Done run(const DialogueCase& dialogue, std::size_t cutTurn, Cut cut, std::size_t at, Cut others) {
  LoginDialogue engine;
  Router router(engine);
  Done done;
  for (std::size_t turn = 0; turn < dialogue.turns.size(); ++turn) {
    const Turn& now = dialogue.turns[turn];
    const Cut how = turn == cutTurn ? cut : others;
    bool first = true;
    for (const std::string& read : readsOf(now.text, how, at)) {
      if (how == Cut::EveryByteSlowly && !first) router.pause(kSlowGap);
      first = false;
      router.send(read);
    }
    router.pause(now.pause);
    done.push_back(router.taken());
  }
  router.pause(10s);
  done.push_back(router.taken());
  return done;
}

Done expected(const DialogueCase& dialogue) {
  Done done;
  for (const Turn& turn : dialogue.turns) {
    done.push_back(turn.does == DialogueEvent::None ? std::vector<DialogueEvent>{}
                                                    : std::vector{turn.does});
  }
  done.emplace_back();
  return done;
}

class DialogueTable : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTable, FedWhole) {
  EXPECT_EQ(run(GetParam(), 0, Cut::Whole, 0, Cut::Whole), expected(GetParam()));
}

TEST_P(DialogueTable, CutAtEveryByte) {
  for (std::size_t turn = 0; turn < GetParam().turns.size(); ++turn) {
    for (std::size_t at = 1; at < GetParam().turns[turn].text.size(); ++at) {
      EXPECT_EQ(run(GetParam(), turn, Cut::AtByte, at, Cut::Whole), expected(GetParam()))
          << "turn " << turn << " cut at byte " << at;
    }
  }
}

TEST_P(DialogueTable, ByteByByte) {
  EXPECT_EQ(run(GetParam(), 0, Cut::EveryByte, 0, Cut::EveryByte), expected(GetParam()));
}

// A router that sends a byte at a time, each a while after the one before.
TEST_P(DialogueTable, ByteByByteWithPauses) {
  EXPECT_EQ(run(GetParam(), 0, Cut::EveryByteSlowly, 0, Cut::EveryByteSlowly),
            expected(GetParam()));
}

using E = DialogueEvent;
const Turn kLogin{"router login: ", 0ms, E::SendUserName};
const Turn kPassword{"admin\r\nPassword: ", 0ms, E::SendPassword};
const Turn kShell{"\r\n[router /]$ ", 0ms, E::Prompt};

INSTANTIATE_TEST_SUITE_P(
    Routers, DialogueTable,
    ::testing::Values(
        DialogueCase{"plain", {kLogin, kPassword, kShell}},
        // busybox asks where the cursor is right after its prompt.
        DialogueCase{"busybox_cursor_query",
                     {kLogin, kPassword, {"\r\n[router /]$ \x1b[6n", 0ms, E::Prompt}}},
        DialogueCase{
            "coloured_root_prompt",
            {kLogin, kPassword, {"\r\n\x1b[1;31mroot@gw\x1b[0m:~# \x1b[0m", 0ms, E::Prompt}}},
        DialogueCase{"root_prompt", {kLogin, kPassword, {"\r\n[router /]# ", 0ms, E::Prompt}}},
        DialogueCase{"plain_prompt", {kLogin, kPassword, {"\r\n~ $ ", 0ms, E::Prompt}}},
        DialogueCase{"questions_in_colour",
                     {{"\x1b[1mrouter login:\x1b[0m ", 0ms, E::SendUserName},
                      {"admin\r\n\x1b]0;router\x07Password:\t", 0ms, E::SendPassword},
                      kShell}},
        // A first question for the password alone.
        DialogueCase{"password_only", {{"Password: ", 0ms, E::SendPassword}, kShell}},
        // Greetings that hold a prompt's mark before the login.
        DialogueCase{"greeting_with_the_routers_name",
                     {{"Welcome to <router>\r\n", 0ms}, kLogin, kPassword, kShell}},
        DialogueCase{"greeting_waiting_on_its_line",
                     {{"Press Enter -> ", 500ms},
                      {"\r\nrouter login: ", 0ms, E::SendUserName},
                      kPassword,
                      kShell}},
        DialogueCase{"greeting_with_a_shell_mark",
                     {{"[ISP]$ service\r\n", 0ms}, kLogin, kPassword, kShell}},
        // Lines after the login that mention a login or a password.
        DialogueCase{"last_login_and_reminders_in_one_read",
                     {kLogin,
                      kPassword,
                      {"\r\nLast login: Fri Dec 25 04:00:01 2026 from 10.0.0.2\r\n"
                       "Please change the default password!\r\n"
                       "Warning: the default password is still in use.\r\n[router /]$ ",
                       0ms, E::Prompt}}},
        DialogueCase{"last_login_and_reminders_line_by_line",
                     {kLogin,
                      kPassword,
                      {"\r\nLast login: Fri Dec 25 04:00:01 2026 from 10.0.0.2\r\n", 300ms},
                      {"Please change the default password!\r\n", 300ms},
                      {"Warning: the default password is still in use.\r\n", 300ms},
                      {"[router /]$ ", 0ms, E::Prompt}}},
        // A profile that prints its reminder without a line end.
        DialogueCase{"reminder_on_the_prompts_line",
                     {kLogin,
                      kPassword,
                      {"\r\nPlease change the default password! [router /]$ ", 0ms, E::Prompt}}},
        // Pauses inside lines that hold a question's word, after the login.
        DialogueCase{"last_login_pausing",
                     {kLogin,
                      kPassword,
                      {"\r\nLast login: ", 400ms},
                      {"Fri Dec 25 04:00:01 2026 from 10.0.0.2\r\n", 0ms},
                      {"[router /]$ ", 0ms, E::Prompt}}},
        DialogueCase{"reminder_pausing",
                     {kLogin,
                      kPassword,
                      {"\r\nPlease change the default ", 400ms},
                      {"password", 400ms},
                      {"!\r\n[router /]$ ", 0ms, E::Prompt}}},
        // A question inside a line waits until the line stands still.
        DialogueCase{"question_inside_the_line",
                     {{"Password for admin", 160ms, E::SendPassword}, kShell}},
        DialogueCase{
            "line_going_on_is_no_question",
            {{"\r\nLast login", 80ms}, {" on Fri Dec 25\r\n", 0ms}, kLogin, kPassword, kShell}},
        // Each new line with the word starts the wait afresh.
        DialogueCase{"a_new_line_asks_afresh",
                     {{"Press Enter to login", 100ms},
                      {"\r\nLast login", 80ms},
                      {" on Fri Dec 25\r\n", 0ms},
                      kLogin,
                      kPassword,
                      kShell}},
        // The wait counts from the line's last byte, not its first.
        DialogueCase{"a_slow_line_waits_for_its_last_byte",
                     {{"Password for ", 100ms},
                      {"a", 100ms},
                      {"d", 100ms},
                      {"m", 100ms},
                      {"i", 100ms},
                      {"n", 100ms},
                      {" on ", 100ms},
                      {"r", 100ms},
                      {"1", 100ms},
                      {"!", 150ms, E::SendPassword},
                      kShell}},
        // The open line keeps its end; what was answered moves with it.
        DialogueCase{"long_open_line",
                     {{std::string(236, 'x') + "router login: ", 0ms, E::SendUserName},
                      {"Password:" + std::string(200, 'x'), 150ms, E::SendPassword},
                      kShell}},
        // A refused login: the router asks again, and is not answered.
        DialogueCase{"wrong_password",
                     {kLogin,
                      kPassword,
                      {"\r\n", 3000ms},
                      {"Login incorrect\r\n", 0ms},
                      {"router login: ", 1000ms, E::Refused},
                      {"Password: ", 0ms}}},
        DialogueCase{
            "password_asked_again",
            {kLogin, kPassword, {"\r\nLogin incorrect\r\nPassword: ", 1000ms, E::Refused}}},
        DialogueCase{"user_name_asked_again",
                     {kLogin, {"\r\nLogin incorrect\r\nrouter login: ", 1000ms, E::Refused}}},
        DialogueCase{"refusal_not_before_the_line_stands_still",
                     {kLogin, kPassword, {"\r\nrouter login: ", 900ms}, {"x", 1000ms, E::None}}},
        // The shell's own output asks for nothing.
        DialogueCase{"shell_asking_for_a_password",
                     {kLogin,
                      kPassword,
                      kShell,
                      {"passwd\r\nChanging password for admin\r\nNew password: ", 2000ms},
                      {"\r\nlogin: ", 2000ms}}},
        // A router that does not echo keeps one line.
        DialogueCase{"no_echo",
                     {{"login: ", 0ms, E::SendUserName},
                      {"Password: ", 0ms, E::SendPassword},
                      {"r1> ", 0ms, E::Prompt},
                      {"r2> ", 0ms, E::Prompt}}},
        DialogueCase{"no_echo_root",
                     {{"login: ", 0ms, E::SendUserName},
                      {"Password: ", 0ms, E::SendPassword},
                      {"r1# ", 0ms, E::Prompt},
                      {"r2# ", 0ms, E::Prompt}}},
        // A router without a login: its prompt, once it stands still.
        DialogueCase{"no_login", {{"\r\n[router /]$ ", 1000ms, E::Prompt}, {"$ ", 0ms}}},
        DialogueCase{"no_login_root", {{"\r\n/ # ", 1000ms, E::Prompt}}},
        DialogueCase{"login_without_password",
                     {kLogin, {"admin\r\n[router /]$ ", 0ms, E::Prompt}}}),
    [](const auto& test) { return std::string(test.param.name); });

// One piece at a point of the dialogue: what it does at once, and what it
// does when the line then stands still.
struct PieceCase {
  std::string piece;
  Phase phase;
  DialogueEvent atOnce;
  DialogueEvent whenStill;  // after kStillTime of silence
};

void driveTo(Router& router, Phase phase) {
  if (phase == Phase::Start) return;
  router.send("router login: ");
  if (phase == Phase::UserNameSent) {
    router.send("admin\r\n");
    return;
  }
  router.send("\r\nPassword: ");
  if (phase == Phase::Shell) router.send("\r\n[router /]$ ");
  router.send("\r\n");
}

class PieceTable : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceTable, Does) {
  LoginDialogue engine;
  Router router(engine);
  driveTo(router, GetParam().phase);
  ASSERT_EQ(engine.phase(), GetParam().phase);
  router.taken();
  router.send(GetParam().piece);
  const std::vector<DialogueEvent> atOnce = router.taken();
  EXPECT_EQ(atOnce,
            GetParam().atOnce == E::None ? std::vector<E>{} : std::vector{GetParam().atOnce});
  router.pause(router::kStillTime);
  const std::vector<DialogueEvent> later = router.taken();
  EXPECT_EQ(later,
            GetParam().whenStill == E::None ? std::vector<E>{} : std::vector{GetParam().whenStill});
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PieceTable,
    ::testing::Values(
        PieceCase{"router login: ", Phase::Start, E::SendUserName, E::None},
        PieceCase{"Login:", Phase::Start, E::SendUserName, E::None},
        PieceCase{"LOGIN :", Phase::Start, E::None, E::SendUserName},  // not "login:": inside
        PieceCase{"PaSsWoRd:  ", Phase::Start, E::SendPassword, E::None},
        PieceCase{"Password: login", Phase::Start, E::None, E::SendUserName},
        PieceCase{"login\r\nPassword:", Phase::Start, E::SendPassword, E::None},
        PieceCase{"router login: \n", Phase::Start, E::None, E::None},
        PieceCase{"router login: \r", Phase::Start, E::None, E::None},
        PieceCase{"log in", Phase::Start, E::None, E::None},
        PieceCase{"\xC0login", Phase::Start, E::None, E::SendUserName},
        PieceCase{std::string("lo\0gin", 6), Phase::Start, E::None, E::None},
        PieceCase{"login: \x1b[", Phase::Start, E::None, E::SendUserName},  // more is coming
        // A mark before any question: the shell, once it stands still.
        PieceCase{"[router /]$ ", Phase::Start, E::None, E::Prompt},
        PieceCase{"Password: >", Phase::Start, E::None, E::Prompt},
        PieceCase{"Welcome > to the router", Phase::Start, E::None, E::None},
        // After the user name: the password, or the shell without one.
        PieceCase{"Password: ", Phase::UserNameSent, E::SendPassword, E::None},
        PieceCase{"[router /]$ ", Phase::UserNameSent, E::Prompt, E::None},
        PieceCase{"router login: ", Phase::UserNameSent, E::None, E::Refused},
        PieceCase{"Login incorrect", Phase::UserNameSent, E::None, E::None},
        // After the password: the shell, whatever stands before its mark.
        PieceCase{"[router /]$ ", Phase::PasswordSent, E::Prompt, E::None},
        PieceCase{"[login]$ ", Phase::PasswordSent, E::Prompt, E::None},
        PieceCase{"Welcome > ", Phase::PasswordSent, E::Prompt, E::None},
        PieceCase{"router# ", Phase::PasswordSent, E::Prompt, E::None},
        PieceCase{"$ ]", Phase::PasswordSent, E::None, E::None},
        PieceCase{"a > b", Phase::PasswordSent, E::None, E::None},
        // The echo of a password holding marks is text, not the shell.
        PieceCase{"se>cr]$et", Phase::PasswordSent, E::None, E::None},
        PieceCase{"", Phase::PasswordSent, E::None, E::None},
        PieceCase{"Password for admin", Phase::PasswordSent, E::None, E::None},
        PieceCase{"Last login: ", Phase::PasswordSent, E::None, E::Refused},
        // The shell's output asks for nothing but its prompt.
        PieceCase{"New password: ", Phase::Shell, E::None, E::None},
        PieceCase{"login: ", Phase::Shell, E::None, E::None},
        PieceCase{"Password: [router /]$ ", Phase::Shell, E::Prompt, E::None},
        PieceCase{"[router /]$ killall pppd", Phase::Shell, E::Prompt, E::None},
        PieceCase{"r2> ", Phase::Shell, E::Prompt, E::None},
        PieceCase{"[router /]# ", Phase::Shell, E::Prompt, E::None},
        PieceCase{"Killall dial", Phase::Shell, E::None, E::None}));

// Reads after an answer: what was answered does not count again; what the
// line adds after it does.
struct ReadsCase {
  const char* name;
  Phase phase;
  std::vector<std::string> reads;
  std::vector<DialogueEvent> events;  // over all reads, at once
};

class ReadsTable : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(ReadsTable, CountOnce) {
  LoginDialogue engine;
  Router router(engine);
  driveTo(router, GetParam().phase);
  router.taken();
  for (const std::string& read : GetParam().reads) router.send(read);
  EXPECT_EQ(router.taken(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ReadsTable,
    ::testing::Values(
        ReadsCase{"login_once", Phase::Start, {"router login: ", " "}, {E::SendUserName}},
        ReadsCase{"login_then_password",
                  Phase::Start,
                  {"router login: ", "Password: "},
                  {E::SendUserName, E::SendPassword}},
        ReadsCase{"prompt_once", Phase::Shell, {"[router /]$", " "}, {E::Prompt}},
        ReadsCase{"prompt_then_dollar", Phase::Shell, {"[router /]$", "$"}, {E::Prompt}},
        ReadsCase{"root_prompt_once", Phase::Shell, {"[router /]#", " ", "\x1b[6n"}, {E::Prompt}},
        ReadsCase{"mark_once", Phase::Shell, {"R>", " "}, {E::Prompt}},
        ReadsCase{
            "prompt_across_an_empty_read", Phase::Shell, {"[router /]", "", "$ "}, {E::Prompt}},
        ReadsCase{"prompts_each_side", Phase::Shell, {"]$ ]", "$ R>"}, {E::Prompt, E::Prompt}},
        ReadsCase{
            "numbered_prompts_on_one_line", Phase::Shell, {"r1> ", "r2> "}, {E::Prompt, E::Prompt}},
        ReadsCase{"prompt_cut_in_its_mark_then_an_echo",
                  Phase::Shell,
                  {"[router /]", "$ killall pppd\r\n"},
                  {E::Prompt}},
        ReadsCase{"no_keyword_across_a_line", Phase::Start, {"log", "\r\nin:"}, {}},
        // Each credential once, however often the router asks at once.
        ReadsCase{"user_name_at_most_once",
                  Phase::Start,
                  {"login: ", "\r\nlogin: ", "\r\nlogin: "},
                  {E::SendUserName}},
        ReadsCase{"password_at_most_once",
                  Phase::UserNameSent,
                  {"Password: ", "\r\nPassword: ", "\r\nlogin: "},
                  {E::SendPassword}}),
    [](const auto& test) { return std::string(test.param.name); });

// Nothing is sent once the login was refused, whatever comes after.
TEST(LoginDialogue, RefusedSendsNothingMore) {
  LoginDialogue engine;
  Router router(engine);
  driveTo(router, Phase::PasswordSent);
  router.taken();
  router.send("\r\nrouter login: ");
  router.pause(router::kStillTime);
  ASSERT_EQ(router.taken(), std::vector{E::Refused});
  EXPECT_EQ(engine.phase(), Phase::Refused);
  for (const char* text : {"\r\nrouter login: ", "\r\nPassword: ", "\r\n[router /]$ "}) {
    router.send(text);
    router.pause(10s);
  }
  EXPECT_TRUE(router.taken().empty());
}

// The prompt is read as the shell shows it, for the count of its prompts.
TEST(LoginDialogue, PromptStepCarriesThePromptShown) {
  LoginDialogue engine;
  engine.feed("router login: ");
  engine.feed("\r\nPassword: ");
  EXPECT_EQ(engine.feed("\r\n[router ").prompt, "");
  const DialogueStep step = engine.feed("/]$ \x1b[6n");
  EXPECT_EQ(step.event, E::Prompt);
  EXPECT_EQ(step.prompt, "[router /]$");
}

TEST(LoginDialogue, OpenLineKeepsItsEnd) {
  LoginDialogue engine;
  engine.feed(std::string(100000, 'x'));
  engine.feed(std::string(1000, 'y') + "[router /]$ ");
  EXPECT_EQ(engine.openLine().size(), LoginDialogue::kMaxOpenLine);
  EXPECT_TRUE(engine.openLine().ends_with("yy[router /]$ "));
}

}  // namespace

void router::PrintTo(DialogueEvent event, std::ostream* out) { *out << nameOf(event); }
