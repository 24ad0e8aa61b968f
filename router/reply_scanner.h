#pragma once
// What the router's text asks of us in the login dialogue of one connection.
//
// The router waits for input at the end of what it has sent, so only the
// text after the last line end (the open line) can ask anything: a keyword
// or a prompt mark inside a completed line ("Login incorrect", "Last login:
// …", a greeting such as "Welcome to <router>") is text, not a question.
// The keywords are "login" and "password" with A to Z folded, the prompt
// marks "]$" and ">"; in the open line the first of these tests decides:
// "login", then "password", then a mark. A mark counts only once the
// password has gone out on this connection (a greeting that ends in ">"
// before the login is not the shell), and once the shell has been seen the
// keywords are never answered again (its output is the shell's, not a
// question). What was in the open line when an answer was given does not
// count again; what the router adds to the line after it does.
//
// The scanner only says what the open line asks for now. A read may end
// anywhere, also inside a line that goes on ("Login" of "Login incorrect"),
// so the caller answers only once the router has stopped sending (take()).
#include <cstddef>
#include <string>
#include <string_view>

namespace router {

enum class Reply {
  None,
  SendUserName,  // the open line holds "login"
  SendPassword,  // the open line holds "password"
  Prompt,        // the open line holds "]$" or ">": the shell is ready
};

class ReplyScanner {
 public:
  // The open line keeps this much of its end: enough for any prompt.
  static constexpr std::size_t kMaxOpenLine = 256;

  void feed(std::string_view piece);

  // What the open line asks for now; None when it holds nothing unanswered.
  Reply pending() const { return pending_; }

  // The pending reply is being given; returns it. Nothing that is now in the
  // open line counts again.
  Reply take();

  // feed() then take(): for a piece after which the router waits.
  Reply scan(std::string_view piece);

  // The text after the last line end, as received (the end of a long one).
  const std::string& openLine() const { return line_; }
  // What of it came after the last answer: the prompt alone, on a line that
  // also shows the login of a router that does not echo.
  std::string_view unanswered() const { return std::string_view(line_).substr(answeredTo_); }
  bool passwordSent() const { return passwordSent_; }
  bool shellSeen() const { return shellSeen_; }

  void reset();  // a new connection: nothing received, nothing sent

 private:
  Reply ask() const;
  bool holdsAfterAnswer(std::string_view word) const;

  std::string line_;
  std::string folded_;          // line_ with A to Z folded
  std::size_t answeredTo_ = 0;  // what of line_ had come when it was last answered
  bool passwordSent_ = false;
  bool shellSeen_ = false;
  Reply pending_ = Reply::None;
};

// The text holds a prompt's mark: "]$" or ">".
bool holdsPrompt(std::string_view text);

}  // namespace router
