#pragma once
// The shell's prompt marks, and where a line of the router's ends as a
// terminal shows it. One home for both: the login dialogue, the action's
// wait and the count of prompts after an action's lines must agree.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace router {

// What is kept of the end of a line the router waits on: enough for any
// prompt, and bounded however long the line runs.
inline constexpr std::size_t kMaxPromptLine = 256;

// "]$" and ">" count wherever they stand once the shell is up: a slow shell
// echoes the next line typed ahead right behind its prompt.
bool holdsPrompt(std::string_view text);

// The end of a line as the terminal shows it: what comes before trailing
// blanks, other control characters and complete terminal control sequences
// (colours, busybox's cursor query ESC [ 6 n after its prompt).
struct LineEnd {
  std::string shown;  // the visible text of the line, blanks at its end removed
  // For each byte of `shown`, where it ends in the line given (its index + 1).
  std::vector<std::size_t> endsAt;
  // The line stops inside a control sequence: more of it is on the way.
  bool unfinished = false;
};
LineEnd lineEnd(std::string_view line);

// The length of the prompt mark that ends `shown` ("]$", ">", "#" or "$"), 0
// when none does. "#" and "$" are the root shells' and the plain shells'.
std::size_t endingMarkLength(std::string_view shown);

// The text's open line (after its last line end) ends in a prompt mark.
bool endsWithPrompt(std::string_view text);

// What each of the shell's prompts shows once, read from the piece that
// showed it: the shortest end of its last line, up to the last prompt mark,
// that holds one mark, without leading blanks. What follows the mark (such
// as a terminal query) is not there every time, and a router that does not
// echo shows several prompts on one line. Empty when the piece shows none.
std::string promptShown(std::string_view piece);

}  // namespace router
