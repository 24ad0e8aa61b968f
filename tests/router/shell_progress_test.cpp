#include "router/shell_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "router/prompt_marks.h"

#include "router/last_line.h"

namespace {

using router::ShellProgress;

constexpr const char* kRestartLast = "dial &";

struct ProgressCase {
  const char* name;
  std::string lastLine;
  // Counts the last line too: with 3, a shell that echoes nothing has to show three prompts after
  // the start.
  std::size_t lineCount;
  std::string readyPiece;  // the piece that showed the shell's prompt before the lines
  std::vector<std::string> pieces;
  int takenAt;  // the piece after which the last line counts as taken; -1: never
};

class ShellProgressTable : public ::testing::TestWithParam<ProgressCase> {
 protected:
  ShellProgress started() const {
    ShellProgress progress;
    // Must come before the first feed: a progress that was never started already reports the last
    // line as taken. It gets the bare prompt, not the whole piece, so "a>b>" arrives as "b>" and
    // "router# " as an empty string.
    progress.start(GetParam().lastLine, GetParam().lineCount,
                   router::promptShown(GetParam().readyPiece));
    return progress;
  }
};

TEST_P(ShellProgressTable, TellsWhenTheShellHasTakenTheLastLine) {
  ShellProgress progress = started();
  EXPECT_FALSE(progress.lastLineTaken());
  for (int i = 0; i < static_cast<int>(GetParam().pieces.size()); ++i) {
    progress.feed(GetParam().pieces[static_cast<std::size_t>(i)]);
    // Without the test for takenAt >= 0, a case with -1 would expect the line to be taken from the
    // first piece on, as i >= -1 holds for every i.
    EXPECT_EQ(progress.lastLineTaken(), GetParam().takenAt >= 0 && i >= GetParam().takenAt)
        << "after piece " << i;
  }
}

// The same bytes one at a time: where the router's reads cut them never
// matters.
TEST_P(ShellProgressTable, CutsBetweenPiecesDoNotMatter) {
  ShellProgress progress = started();
  std::size_t before = 0;  // bytes before the piece that completes it
  std::string all;
  for (int i = 0; i < static_cast<int>(GetParam().pieces.size()); ++i) {
    if (i == GetParam().takenAt) before = all.size();
    all += GetParam().pieces[static_cast<std::size_t>(i)];
  }
  if (GetParam().takenAt < 0) before = all.size();
  for (std::size_t at = 0; at < all.size(); ++at) {
    // Inside the completing piece nothing is checked before the end, because the prompt may count
    // before the piece's last byte, such as the blank after "$". In "busybox" the check covers the
    // bytes of pieces 0 and 1.
    if (at < before) {
      EXPECT_FALSE(progress.lastLineTaken()) << "at byte " << at;
    }
    progress.feed(std::string_view(all).substr(at, 1));
  }
  EXPECT_EQ(progress.lastLineTaken(), GetParam().takenAt >= 0);
}

const std::string kBusyBoxReady =
    "\r\n\r\nBusyBox v1.35.0 built-in shell (ash)\r\nEnter 'help' for a list of built-in "
    "commands.\r\n\r\n[router /]$ \x1b[6n";

INSTANTIATE_TEST_SUITE_P(
    Routers, ShellProgressTable,
    ::testing::Values(
        // What busybox sends: each line echoed as its shell reads it, after
        // the prompt that came when the line before was done.
        ProgressCase{"busybox",
                     kRestartLast,
                     3,
                     kBusyBoxReady,
                     {"k", "illall dial\r\n[router /]$ killall pppd\r\n[router /]$ dial &\r\n",
                      "[router /]$ \x1b[6n"},
                     2},
        ProgressCase{"busybox_slow_prompts",
                     kRestartLast,
                     3,
                     kBusyBoxReady,
                     {"killall dial\r\n", "[router /]$ killall pppd\r\n", "[router /]$ dial &\r\n",
                      "[router /]$ \x1b[6n"},
                     3},
        ProgressCase{"one_prompt_for_lines_typed_ahead",
                     kRestartLast,
                     3,
                     "[router /]$ ",
                     {"killall dial\r\n", "killall pppd\r\n", "dial &\r\n", "[router /]$ "},
                     3},
        // The same with each echo ended by a bare LF.
        ProgressCase{"one_prompt_for_lines_typed_ahead_lf_echo",
                     kRestartLast,
                     3,
                     "[router /]$ ",
                     {"killall dial\n", "killall pppd\n", "dial &\n", "[router /]$ "},
                     3},
        ProgressCase{"prompt_with_two_marks",
                     kRestartLast,
                     3,
                     "a>b>",
                     {"killall dial\r\n", "a>b>killall pppd\r\n", "a>b>", "dial &\r\n", "a>b>"},
                     4},
        ProgressCase{"no_echo",
                     kRestartLast,
                     3,
                     "[router /]$ ",
                     {"[router /]$ ", "[router /]$ ", "[router /]$ "},
                     2},
        ProgressCase{"no_echo_prompt_with_two_marks",
                     kRestartLast,
                     3,
                     "Welcome\r\na>b>",
                     {"a>b>", "a>b>", "a>b>"},
                     2},
        ProgressCase{
            "no_echo_prompts_in_one_piece",
            kRestartLast,
            3,
            "[router /]$ ",
            {"[router /]$ [router /]$ ", "killall: pppd: no process killed\r\n", "[router /]$ "},
            2},
        ProgressCase{"prompt_read_from_a_line_of_prompts",
                     kRestartLast,
                     2,
                     "[router /]$ [router /]$ [router /]$ ",
                     {"[router /]$ ", "[router /]$ "},
                     1},
        ProgressCase{"stop",
                     "killall pppd",
                     2,
                     kBusyBoxReady,
                     {"killall dial\r\n[router /]$ killall pppd\r\n", "[router /]$ \x1b[6n"},
                     1},
        // The shell has read the last line but not yet carried it out.
        ProgressCase{"echo_without_the_prompt_after_it",
                     kRestartLast,
                     3,
                     "[router /]$ ",
                     {"killall dial\r\n[router /]$ killall pppd\r\n[router /]$ dial &\r\n"},
                     -1},
        // Not an echo of the last line: it goes on.
        ProgressCase{
            "longer_line", kRestartLast, 3, "[router /]$ ", {"dial &&\r\n[router /]$ \r\n"}, -1},
        // A mark that ends a control sequence is no prompt, however the
        // reads cut the sequence.
        ProgressCase{"mark_ending_a_sequence", kRestartLast, 3, "", {"dial &\r\x1b$"}, -1},
        ProgressCase{"mark_in_a_window_title",
                     kRestartLast,
                     3,
                     "",
                     {"dial &\r\n\x1b]0;root@gw: ~#\x07"},
                     -1},
        ProgressCase{"prompt_never_recognised",
                     kRestartLast,
                     3,
                     "router% ",
                     {"router% ", "router% ", "router% "},
                     -1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ShellProgress, NothingSentIsNothingToWaitFor) { EXPECT_TRUE(ShellProgress().lastLineTaken()); }

struct PromptCase {
  std::string piece;
  std::string prompt;
};

class PromptShownTable : public ::testing::TestWithParam<PromptCase> {};

TEST_P(PromptShownTable, IsWhatEachPromptShowsOnce) {
  EXPECT_EQ(router::promptShown(GetParam().piece), GetParam().prompt);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PromptShownTable,
                         ::testing::Values(PromptCase{kBusyBoxReady, "[router /]$"},
                                           PromptCase{"a>b>", "b>"},
                                           PromptCase{"[router /]$ [router /]$ ", "[router /]$"},
                                           PromptCase{"[router /]$ killall pppd", "[router /]$"},
                                           PromptCase{"Welcome > \r\n", "Welcome >"},
                                           PromptCase{"\xff[router /]$ ", "\xff[router /]$"},
                                           PromptCase{"router# ", "router#"},
                                           PromptCase{"\r\nroot@gw:~# ", "root@gw:~#"},
                                           PromptCase{"~ $ ", "~ $"},
                                           PromptCase{"router% ", ""}, PromptCase{"", ""}));

struct LastLineCase {
  const char* name;
  std::vector<std::string> pieces;
  std::string text;
};

class LastLineTable : public ::testing::TestWithParam<LastLineCase> {};

TEST_P(LastLineTable, KeepsTheLastLineWithText) {
  router::LastLine line;
  for (const std::string& piece : GetParam().pieces) line.feed(piece);
  EXPECT_EQ(line.text(), GetParam().text);
}

// Blanks and NULs do not replace earlier text; the explicit length 2 is needed because a NUL would
// otherwise end the string at once. An unfinished line counts, trailing blank included. In the
// last row 300 "z" and the 8 bytes of "router# " make 308, of which the last kMaxKept remain, so
// the row holds only while kMaxKept is between 8 and 308.
INSTANTIATE_TEST_SUITE_P(
    Pieces, LastLineTable,
    ::testing::Values(
        LastLineCase{"nothing", {}, ""},
        LastLineCase{"complete_line", {"\r\nLogin incorrect\r\n"}, "Login incorrect"},
        LastLineCase{"cut_between_pieces", {"Login inc", "orrect\r", "\n\r\n"}, "Login incorrect"},
        LastLineCase{"unfinished_line", {"Login incorrect\r\nrouter login: "}, "router login: "},
        LastLineCase{"prompt", {"router# "}, "router# "},
        LastLineCase{"blanks_are_no_text", {"text\r\n", "  \t\r\n", std::string("\0 ", 2)}, "text"},
        LastLineCase{"long_line_keeps_its_end",
                     {std::string(100000, 'x'), "y\r\n", std::string(300, 'z') + "router# "},
                     std::string(router::LastLine::kMaxKept - 8, 'z') + "router# "}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
