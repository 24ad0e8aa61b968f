#pragma once
// The dialogue of one connection with the router, decided from its text
// alone: when to send the user name and the password, when the shell is up,
// when the router has refused the login, and each prompt of the shell after
// that. No socket, timer or clock: the caller feeds what the router sent,
// keeps the wait the dialogue asks for, and says when it has run out.
//
// Only the open line (the text after the last CR or LF) can ask anything:
// the router waits for input at its end. The line is read as a terminal
// shows it (prompt_marks.h: LineEnd), so colours and a cursor query after a
// prompt change nothing.
//
// - A question that ends the open line is answered at once: "login:" with
//   the user name, "password:" with the password (A to Z folded, blanks
//   after them allowed).
// - A question inside the line ("login" or "password" followed by more, as
//   "Password for admin") is answered once the line has stood still for
//   kSettleTime from its last byte; "login" before "password".
// - Each credential goes out at most once: the user name only before any
//   password, the password at its first question. Once the password has
//   gone out nothing more is sent, and never once the shell is up.
// - Until the shell is up a prompt mark counts only where it ends the open
//   line ("]$", ">", "#", "$"); inside it is text (an echo, a reminder). After
//   a credential, such a line is the shell at once, whatever stands before
//   the mark. Before any question it is the shell of a router without a
//   login once it has stood still for kStillTime (a greeting may pause).
// - A login or password question that ends the line after the password, or
//   a login question after the user name, is the router asking again: once
//   it has stood still for kStillTime ("Last login: " goes on to its date)
//   the login was refused, and nothing more is ever sent.
// - Once the shell is up, a piece or the open line that holds "]$" or ">",
//   or an open line ending in a mark, is a prompt.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "router/prompt_marks.h"

namespace router {

// How long the router's open line must stand still before a question
// inside it is answered: a read may end inside a line that goes on ("Last
// log" of "Last login: …"), whose next bytes follow within a round trip.
inline constexpr std::chrono::milliseconds kSettleTime{150};
// How long a prompt before any question, or a question asked again after
// the credentials, must stand still before it is taken as what it looks
// like: the shell without a login, a refused login.
inline constexpr std::chrono::milliseconds kStillTime{1000};

enum class DialogueEvent {
  None,
  SendUserName,
  SendPassword,
  Prompt,   // the shell's prompt: the first one makes the router ready
  Refused,  // the router refused the login: end the connection
};

// What the caller does with its one wait, counted from now.
enum class DialogueWait {
  Keep,    // nothing changed: a running wait goes on
  Stop,    // nothing is awaited
  Settle,  // start it anew for kSettleTime
  Still,   // start it anew for kStillTime
};

std::chrono::milliseconds waitTime(DialogueWait wait);

struct DialogueStep {
  DialogueEvent event = DialogueEvent::None;
  DialogueWait wait = DialogueWait::Keep;
  // For a Prompt: the prompt as the shell shows it (promptShown), empty
  // when the piece showed none whole.
  std::string prompt;
};

class LoginDialogue {
 public:
  enum class Phase {
    Start,         // nothing sent
    UserNameSent,  // the user name, no password yet
    PasswordSent,  // the password went out
    Shell,         // the shell is up
    Refused,       // the router refused the login
  };

  // The open line keeps this much of its end.
  static constexpr std::size_t kMaxOpenLine = kMaxPromptLine;

  // One piece as read.
  DialogueStep feed(std::string_view piece);
  // The wait last asked for has run out with nothing received since.
  DialogueStep waitOver();

  Phase phase() const { return phase_; }
  // The text after the last line end, as received (the end of a long one).
  const std::string& openLine() const { return line_; }

 private:
  // What the open line asks for now, and how soon.
  struct Ask {
    DialogueEvent event = DialogueEvent::None;
    DialogueWait wait = DialogueWait::Stop;  // Stop: at once, or nothing to do
  };
  Ask ask() const;
  Ask askInShell(std::string_view piece, bool markAcrossReads) const;
  DialogueStep give(DialogueEvent event, std::string_view shownBy);
  bool holdsAfterAnswer(std::string_view word) const;
  std::string_view unansweredLine() const;
  void appendToLine(std::string_view piece);

  std::string line_;
  std::string folded_;          // line_ with A to Z folded
  std::size_t answeredTo_ = 0;  // what of line_ had come when it was last acted on
  Phase phase_ = Phase::Start;
  Ask waiting_;  // what the running wait will do when it runs out
};

}  // namespace router
