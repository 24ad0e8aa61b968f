#pragma once
// What the router's text asks of us: the tests are plain substring searches,
// in this order, and the first match decides.
#include <string>
#include <string_view>

namespace router {

enum class Reply {
  None,
  SendUserName,  // the text holds "login"
  SendPassword,  // the text holds "password"
  Prompt,        // the text holds "]$" or ">": the shell is ready
};

// Scans the text piece by piece. A read may end anywhere, also inside a
// keyword, so the last few bytes of the text so far are kept: a keyword
// that begins in them and ends in the new piece counts; one lying wholly in
// them was seen with its own piece and does not count again.
class ReplyScanner {
 public:
  Reply scan(std::string_view piece);
  void reset();  // a new connection starts with no text before it

 private:
  // Folded; between scans shorter than the longest keyword (its room is
  // kept for the next piece).
  std::string tail_;
};

// One piece on its own, with no text before it.
Reply scanReply(std::string_view piece);

// The text holds a prompt's mark: "]$" or ">".
bool holdsPrompt(std::string_view text);

}  // namespace router
