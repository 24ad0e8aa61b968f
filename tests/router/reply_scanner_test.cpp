#include "router/reply_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using router::Reply;
using router::ReplyScanner;

// How far the dialogue of a connection has come.
enum class Phase {
  Start,         // nothing sent yet
  PasswordSent,  // the user name and the password went out
  Shell,         // the shell's prompt has been seen
};

// A scanner at `phase`, its open line empty.
ReplyScanner scannerAt(Phase phase) {
  ReplyScanner scanner;
  if (phase == Phase::Start) return scanner;
  EXPECT_EQ(scanner.scan("router login: "), Reply::SendUserName);
  EXPECT_EQ(scanner.scan("\r\nPassword: "), Reply::SendPassword);
  if (phase == Phase::Shell) {
    EXPECT_EQ(scanner.scan("\r\n[router /]$ "), Reply::Prompt);
  }
  scanner.feed("\r\n");
  return scanner;
}

struct ScanCase {
  std::string piece;
  Phase phase;
  Reply reply;
};

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTable, Reacts) {
  ReplyScanner scanner = scannerAt(GetParam().phase);
  EXPECT_EQ(scanner.scan(GetParam().piece), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, ScannerTable,
    ::testing::Values(ScanCase{"router login: ", Phase::Start, Reply::SendUserName},
                      ScanCase{"Login:", Phase::Start, Reply::SendUserName},
                      ScanCase{"LOGIN", Phase::Start, Reply::SendUserName},
                      ScanCase{"Password: ", Phase::Start, Reply::SendPassword},
                      ScanCase{"PaSsWoRd", Phase::Start, Reply::SendPassword},
                      // a second try
                      ScanCase{"router login: ", Phase::PasswordSent, Reply::SendUserName},
                      ScanCase{"Password: ", Phase::PasswordSent, Reply::SendPassword},
                      // login wins over password and prompt in the open line
                      ScanCase{"Password: login", Phase::Start, Reply::SendUserName},
                      ScanCase{"Password: >", Phase::Start, Reply::SendPassword},
                      ScanCase{"[login]$ ", Phase::PasswordSent, Reply::SendUserName},
                      // only the open line asks
                      ScanCase{"login\r\nPassword:", Phase::Start, Reply::SendPassword},
                      ScanCase{"Last login: Mon Dec 21\r\n[router /]$ ", Phase::PasswordSent,
                               Reply::Prompt},
                      ScanCase{"Login incorrect\r\n", Phase::PasswordSent, Reply::None},
                      ScanCase{"router login: \n", Phase::Start, Reply::None},
                      ScanCase{"router login: \r", Phase::Start, Reply::None},
                      // a mark counts once the password has gone out
                      ScanCase{"[router /]$ ", Phase::PasswordSent, Reply::Prompt},
                      ScanCase{"[router /]$ \x1b[6n", Phase::PasswordSent, Reply::Prompt},
                      ScanCase{"Welcome > ", Phase::PasswordSent, Reply::Prompt},
                      ScanCase{"[router /]$ ", Phase::Start, Reply::None},
                      ScanCase{"Press Enter -> ", Phase::Start, Reply::None},
                      // the shell's output asks for nothing but its prompt
                      ScanCase{"New password: ", Phase::Shell, Reply::None},
                      ScanCase{"login: ", Phase::Shell, Reply::None},
                      ScanCase{"Password: [router /]$ ", Phase::Shell, Reply::Prompt},
                      ScanCase{"r2> ", Phase::Shell, Reply::Prompt},
                      ScanCase{"router# ", Phase::PasswordSent, Reply::None},
                      ScanCase{"$ ]", Phase::PasswordSent, Reply::None},
                      ScanCase{"", Phase::PasswordSent, Reply::None},
                      ScanCase{"log in", Phase::Start, Reply::None},
                      ScanCase{"Killall dial", Phase::Shell, Reply::None},
                      // only A..Z fold: a byte of another code page stays itself
                      ScanCase{"\xC0login", Phase::Start, Reply::SendUserName},
                      ScanCase{std::string("lo\0gin", 6), Phase::Start, Reply::None}));

// Pieces in the order they were read, each answered as it came; what the
// last one gives.
struct SplitCase {
  const char* name;
  Phase phase;
  std::vector<std::string> pieces;
  Reply reply;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, KeywordsAcrossReadsCountOnce) {
  ReplyScanner scanner = scannerAt(GetParam().phase);
  Reply reply = Reply::None;
  for (const std::string& piece : GetParam().pieces) reply = scanner.scan(piece);
  EXPECT_EQ(reply, GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SplitTable,
    ::testing::Values(
        SplitCase{"login", Phase::Start, {"router log", "in: "}, Reply::SendUserName},
        SplitCase{"login_folded", Phase::Start, {"LOG", "in"}, Reply::SendUserName},
        SplitCase{"password_at_its_last_byte", Phase::Start, {"Passwor", "d"}, Reply::SendPassword},
        SplitCase{
            "password_at_its_first", Phase::Start, {"\r\nP", "assword: "}, Reply::SendPassword},
        SplitCase{"prompt", Phase::PasswordSent, {"[router /]", "$ "}, Reply::Prompt},
        SplitCase{"prompt_across_an_empty_read",
                  Phase::PasswordSent,
                  {"[router /]", "", "$ "},
                  Reply::Prompt},
        SplitCase{
            "password_over_three_reads", Phase::Start, {"Pass", "wo", "rd:"}, Reply::SendPassword},
        // Answered with the piece before: not again; what the line adds after
        // it is new (a router that does not echo keeps one line).
        SplitCase{"login_then_password",
                  Phase::Start,
                  {"router login: ", "Password: "},
                  Reply::SendPassword},
        SplitCase{"login_once", Phase::Start, {"router login: ", " "}, Reply::None},
        SplitCase{"prompt_once", Phase::PasswordSent, {"[router /]$", " "}, Reply::None},
        SplitCase{"prompt_then_dollar", Phase::PasswordSent, {"[router /]$", "$"}, Reply::None},
        SplitCase{"mark_once", Phase::PasswordSent, {"R>", " "}, Reply::None},
        SplitCase{"prompts_each_side", Phase::PasswordSent, {"]$ ]", "$ R>"}, Reply::Prompt},
        SplitCase{"numbered_prompts_on_one_line", Phase::Shell, {"r1> ", "r2> "}, Reply::Prompt},
        SplitCase{"no_keyword_across_a_line", Phase::Start, {"log", "\r\nin"}, Reply::None},
        SplitCase{
            "line_end_in_its_own_read", Phase::Start, {"Login incorrect", "\r\n"}, Reply::None},
        // A mark that came before the password does not count after it.
        SplitCase{
            "greeting_mark_then_password", Phase::Start, {"Welcome> Password: ", " "}, Reply::None},
        // The first match still decides, across the cut as within a piece.
        SplitCase{"login_wins_across_the_cut",
                  Phase::Start,
                  {"pass", "word: lo", "gin"},
                  Reply::SendUserName}),
    [](const auto& test) { return std::string(test.param.name); });

// A scripted router: what it sends before each moment it waits (or pauses),
// and what the open line then asks for. Whatever the reads cut, the router
// gets each answer exactly when it asks, and no other.
struct Turn {
  std::string text;
  Reply asks;
};

struct DialogueCase {
  const char* name;
  std::vector<Turn> turns;
};

// How one turn's text is cut into reads.
enum class Cut { Whole, AtByte, EveryByte };

std::vector<std::string> readsOf(const std::string& text, Cut cut, std::size_t at) {
  switch (cut) {
    case Cut::Whole:
      return {text};
    case Cut::AtByte:
      return {text.substr(0, at), text.substr(at)};
    case Cut::EveryByte:
      break;
  }
  std::vector<std::string> reads;
  for (const char c : text) reads.emplace_back(1, c);
  return reads;
}

// What the scanner gives at the end of each turn; `cutTurn` is cut as `cut`
// says, the others as `others`.
std::vector<Reply> answers(const DialogueCase& dialogue, std::size_t cutTurn, Cut cut,
                           std::size_t at, Cut others) {
  ReplyScanner scanner;
  std::vector<Reply> given;
  for (std::size_t turn = 0; turn < dialogue.turns.size(); ++turn) {
    const std::string& text = dialogue.turns[turn].text;
    for (const std::string& read : readsOf(text, turn == cutTurn ? cut : others, at))
      scanner.feed(read);
    given.push_back(scanner.take());
  }
  return given;
}

class DialogueTable : public ::testing::TestWithParam<DialogueCase> {
 protected:
  std::vector<Reply> asked() const {
    std::vector<Reply> asks;
    for (const Turn& turn : GetParam().turns) asks.push_back(turn.asks);
    return asks;
  }
};

TEST_P(DialogueTable, AnswersWhatTheRouterAsksWhole) {
  EXPECT_EQ(answers(GetParam(), 0, Cut::Whole, 0, Cut::Whole), asked());
}

TEST_P(DialogueTable, AnswersWhatTheRouterAsksCutAtEveryByte) {
  for (std::size_t turn = 0; turn < GetParam().turns.size(); ++turn) {
    for (std::size_t at = 1; at < GetParam().turns[turn].text.size(); ++at) {
      EXPECT_EQ(answers(GetParam(), turn, Cut::AtByte, at, Cut::Whole), asked())
          << "turn " << turn << " cut at byte " << at;
    }
  }
}

TEST_P(DialogueTable, AnswersWhatTheRouterAsksByteByByte) {
  EXPECT_EQ(answers(GetParam(), 0, Cut::EveryByte, 0, Cut::EveryByte), asked());
}

const Turn kLogin{"router login: ", Reply::SendUserName};
const Turn kPassword{"admin\r\nPassword: ", Reply::SendPassword};
const Turn kShell{"\r\n[router /]$ ", Reply::Prompt};

INSTANTIATE_TEST_SUITE_P(
    Routers, DialogueTable,
    ::testing::Values(
        DialogueCase{"plain", {kLogin, kPassword, kShell}},
        // Greetings that hold a prompt's mark before the login.
        DialogueCase{"greeting_with_the_routers_name",
                     {{"Welcome to <router>\r\n", Reply::None}, kLogin, kPassword, kShell}},
        DialogueCase{"greeting_waiting_on_its_line",
                     {{"Press Enter -> ", Reply::None},
                      {"\r\nrouter login: ", Reply::SendUserName},
                      kPassword,
                      kShell}},
        DialogueCase{"greeting_with_a_shell_mark",
                     {{"[ISP]$ service\r\n", Reply::None}, kLogin, kPassword, kShell}},
        // Lines after the login that mention a login or a password.
        DialogueCase{"last_login_and_reminders_in_one_read",
                     {kLogin,
                      kPassword,
                      {"\r\nLast login: Fri Dec 25 04:00:01 2026 from 10.0.0.2\r\n"
                       "Please change the default password!\r\n"
                       "Warning: the default password is still in use.\r\n[router /]$ ",
                       Reply::Prompt}}},
        DialogueCase{"last_login_and_reminders_line_by_line",
                     {kLogin,
                      kPassword,
                      {"\r\nLast login: Fri Dec 25 04:00:01 2026 from 10.0.0.2\r\n", Reply::None},
                      {"Please change the default password!\r\n", Reply::None},
                      {"Warning: the default password is still in use.\r\n", Reply::None},
                      {"[router /]$ ", Reply::Prompt}}},
        // A wrong password, then the right one at the second try.
        DialogueCase{"wrong_password",
                     {kLogin,
                      kPassword,
                      {"\r\n", Reply::None},
                      {"Login incorrect\r\n", Reply::None},
                      kLogin,
                      kPassword,
                      kShell}},
        // The shell's own output asks for nothing.
        DialogueCase{"shell_asking_for_a_password",
                     {kLogin,
                      kPassword,
                      kShell,
                      {"passwd\r\nChanging password for admin\r\nNew password: ", Reply::None},
                      {"\r\nlogin: ", Reply::None}}},
        // A router that does not echo keeps one line.
        DialogueCase{"no_echo",
                     {{"login: ", Reply::SendUserName},
                      {"Password: ", Reply::SendPassword},
                      {"r1> ", Reply::Prompt},
                      {"r2> ", Reply::Prompt}}},
        // No password asked, no shell: a router without a login is not taken
        // for a ready one.
        DialogueCase{"no_login", {{"\r\n[router /]$ ", Reply::None}, {"$ ", Reply::None}}},
        DialogueCase{"login_without_password", {kLogin, {"admin\r\n[router /]$ ", Reply::None}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The open line keeps its end: a prompt after a long line is still found,
// and what the router sends is bounded in what is kept.
TEST(ReplyScanner, LongOpenLineKeepsItsEnd) {
  ReplyScanner scanner = scannerAt(Phase::PasswordSent);
  scanner.feed(std::string(100000, 'x'));
  scanner.feed(std::string(1000, 'y') + "[router /]$ ");
  EXPECT_EQ(scanner.pending(), Reply::Prompt);
  EXPECT_EQ(scanner.openLine().size(), ReplyScanner::kMaxOpenLine);
  EXPECT_TRUE(scanner.openLine().ends_with("yy[router /]$ "));
}

// A new connection's text has nothing before it, and nothing was sent on it.
TEST(ReplyScanner, ResetForgetsTheTextAndTheDialogue) {
  ReplyScanner scanner = scannerAt(Phase::Shell);
  scanner.feed("router log");
  scanner.reset();
  EXPECT_EQ(scanner.scan("in: "), Reply::None);
  EXPECT_FALSE(scanner.shellSeen());
  EXPECT_FALSE(scanner.passwordSent());
  EXPECT_EQ(scanner.scan("\r\n[router /]$ "), Reply::None);
}

}  // namespace
