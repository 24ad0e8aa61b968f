// The login dialogue on any piece, at each point of the dialogue. The first
// byte picks the point (its low two bits: nothing sent, the user name sent,
// the password sent, the shell up) and where the piece is cut into two reads
// (the rest of it); the piece follows. Properties:
// - every step keeps the rules: each credential at most once, the user name
//   only before any password, nothing sent once the shell is up or the login
//   refused, a refusal only after a credential, a prompt before the shell
//   only on a line that ends in a mark as shown, an answer at once only to a
//   question that ends the line, a piece ending in a line end asks nothing
//   before the shell, the open line bounded;
// - read whole, the piece does what the rules say for the line it leaves,
//   and so does the wait that runs out after it;
// - cut into two reads or read byte by byte, with no wait running out in
//   between, it does the same when only the last read acts, and leaves the
//   same open line;
// - changing the case of A to Z changes nothing it does;
// - a blank added to a line just acted on asks nothing new (a question whose
//   trailing blank comes in the next read is the one already answered);
// - read with a pause at each NUL of the piece (the running wait, if any,
//   runs out), the rules hold over the whole run, the case of A to Z
//   changing nothing there either.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/ascii_fold.h"
#include "router/login_dialogue.h"
#include "router/prompt_marks.h"

namespace {

using router::DialogueEvent;
using router::DialogueStep;
using router::DialogueWait;
using router::LoginDialogue;
using Phase = router::LoginDialogue::Phase;

std::string withCaseSwapped(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

bool endsLine(std::string_view piece) {
  return !piece.empty() && (piece.back() == '\r' || piece.back() == '\n');
}

bool holds(std::string_view line, std::string_view word) {
  return platform::foldAsciiLetters(line).find(word) != std::string::npos;
}

// What ends a line as the terminal shows it, read by the rules alone.
enum class Ending { Nothing, LoginQuestion, PasswordQuestion, PromptMark };

Ending endingOf(std::string_view line) {
  const router::LineEnd end = router::lineEnd(line);
  if (end.unfinished) return Ending::Nothing;
  const std::string shown = platform::foldAsciiLetters(end.shown);
  if (shown.ends_with("login:")) return Ending::LoginQuestion;
  if (shown.ends_with("password:")) return Ending::PasswordQuestion;
  if (router::endingMarkLength(shown) > 0) return Ending::PromptMark;
  return Ending::Nothing;
}

bool endsInQuestion(std::string_view line) {
  const Ending ending = endingOf(line);
  return ending == Ending::LoginQuestion || ending == Ending::PasswordQuestion;
}

// The open line the rules leave after `piece`, read on an empty line.
std::string openLineAfter(std::string_view piece) {
  if (const std::size_t end = piece.find_last_of("\r\n"); end != std::string_view::npos)
    piece.remove_prefix(end + 1);
  if (piece.size() > LoginDialogue::kMaxOpenLine)
    piece.remove_prefix(piece.size() - LoginDialogue::kMaxOpenLine);
  return std::string(piece);
}

// One connection, driven to a point of the dialogue with the router's real
// text, as its caller keeps the one wait; each step is checked against the
// rules as it comes.
class Connection {
 public:
  explicit Connection(int point) {
    if (point == 0) return;
    read("router login: ");
    if (point >= 2) read("\r\nPassword: ");
    if (point == 3) read("\r\n[router /]$ ");
    read("\r\n");
    FUZZ_CHECK(static_cast<int>(dialogue_.phase()) == point);
    FUZZ_CHECK(!waiting_);
    events_.clear();
    reads_ = 0;
    firstActingRead_ = 0;
  }

  DialogueStep read(std::string_view piece) {
    const Phase before = dialogue_.phase();
    // A "]$" cut between this read and the one before counts too.
    const bool markAcrossReads = lastByte_ == ']' && !piece.empty() && piece.front() == '$';
    if (!piece.empty()) lastByte_ = piece.back();
    const DialogueStep step = dialogue_.feed(piece);
    follow(before, step);
    if (before == Phase::Refused || piece.empty()) {
      FUZZ_CHECK(step.event == DialogueEvent::None && step.wait == DialogueWait::Keep);
    }
    // Answered at once: the question ends the line.
    if (step.event == DialogueEvent::SendUserName)
      FUZZ_CHECK(endingOf(dialogue_.openLine()) == Ending::LoginQuestion);
    if (step.event == DialogueEvent::SendPassword)
      FUZZ_CHECK(endingOf(dialogue_.openLine()) == Ending::PasswordQuestion);
    // A question asked again is a refusal only once it stood still.
    FUZZ_CHECK(step.event != DialogueEvent::Refused);
    if (endsLine(piece) && before != Phase::Shell && before != Phase::Refused) {
      FUZZ_CHECK(step.event == DialogueEvent::None && step.wait == DialogueWait::Stop);
    }
    if (endsLine(piece) && before == Phase::Shell) {
      FUZZ_CHECK(step.wait == DialogueWait::Stop);
      FUZZ_CHECK((step.event == DialogueEvent::Prompt) ==
                 (router::holdsPrompt(piece) || markAcrossReads));
    }
    ++reads_;
    if (step.event != DialogueEvent::None && firstActingRead_ == 0) firstActingRead_ = reads_;
    return step;
  }

  // The wait that runs, if one does, runs out with nothing received.
  std::optional<DialogueStep> pause() {
    if (!waiting_) return std::nullopt;
    const DialogueWait kind = *waiting_;
    const Phase before = dialogue_.phase();
    const std::string line = dialogue_.openLine();
    const DialogueStep step = dialogue_.waitOver();
    FUZZ_CHECK(step.wait == DialogueWait::Stop);
    FUZZ_CHECK(dialogue_.openLine() == line);
    follow(before, step);
    // A question inside the line, once it stood still: "login" first.
    if (kind == DialogueWait::Settle) {
      const bool userName = before == Phase::Start && holds(line, "login");
      FUZZ_CHECK(step.event ==
                 (userName ? DialogueEvent::SendUserName : DialogueEvent::SendPassword));
      if (!userName) FUZZ_CHECK(holds(line, "password"));
    }
    // A mark before any question is the shell; a question again, a refusal.
    if (kind == DialogueWait::Still) {
      FUZZ_CHECK(step.event ==
                 (before == Phase::Start ? DialogueEvent::Prompt : DialogueEvent::Refused));
    }
    return step;
  }

  const LoginDialogue& dialogue() const { return dialogue_; }
  std::optional<DialogueWait> waiting() const { return waiting_; }
  const std::vector<DialogueEvent>& events() const { return events_; }
  // Whether a read before the last one acted.
  bool actedBeforeLastRead() const { return firstActingRead_ != 0 && firstActingRead_ < reads_; }

 private:
  void follow(Phase before, const DialogueStep& step) {
    const Phase after = dialogue_.phase();
    const std::string& line = dialogue_.openLine();
    FUZZ_CHECK(line.size() <= LoginDialogue::kMaxOpenLine);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    switch (step.event) {
      case DialogueEvent::None:
        FUZZ_CHECK(after == before);
        break;
      case DialogueEvent::SendUserName:
        FUZZ_CHECK(before == Phase::Start && after == Phase::UserNameSent);
        FUZZ_CHECK(++userNames_ == 1 && passwords_ == 0);
        break;
      case DialogueEvent::SendPassword:
        FUZZ_CHECK(before == Phase::Start || before == Phase::UserNameSent);
        FUZZ_CHECK(after == Phase::PasswordSent);
        FUZZ_CHECK(++passwords_ == 1);
        break;
      case DialogueEvent::Prompt:
        FUZZ_CHECK(before != Phase::Refused && after == Phase::Shell);
        if (before != Phase::Shell) FUZZ_CHECK(endingOf(line) == Ending::PromptMark);
        FUZZ_CHECK(step.prompt.empty() || router::endingMarkLength(step.prompt) > 0);
        FUZZ_CHECK(step.prompt.find_first_of("\r\n") == std::string::npos);
        break;
      case DialogueEvent::Refused:
        FUZZ_CHECK(before == Phase::UserNameSent || before == Phase::PasswordSent);
        FUZZ_CHECK(userNames_ + passwords_ > 0 && after == Phase::Refused);
        FUZZ_CHECK(endsInQuestion(line));
        break;
    }
    if (step.event != DialogueEvent::None) events_.push_back(step.event);
    switch (step.wait) {
      case DialogueWait::Keep:
        break;
      case DialogueWait::Stop:
        waiting_.reset();
        break;
      case DialogueWait::Settle:
      case DialogueWait::Still:
        waiting_ = step.wait;
        break;
    }
    if (after == Phase::Shell || after == Phase::Refused) FUZZ_CHECK(!waiting_);
  }

  LoginDialogue dialogue_;
  std::optional<DialogueWait> waiting_;
  std::vector<DialogueEvent> events_;  // since the point was reached
  int userNames_ = 0;                  // over the whole connection
  int passwords_ = 0;
  char lastByte_ = '\0';     // of the read before
  int reads_ = 0;            // since the point was reached
  int firstActingRead_ = 0;  // the first of them that gave an event, 0 for none
};

struct Expected {
  DialogueEvent event;
  DialogueWait wait;
  // Before any question a line ending in a mark that holds a question's
  // word inside may wait either to be the shell or to be answered.
  bool orSettle = false;
};

// What the rules make of `line`, left by `piece` on the point's empty line.
Expected expectedAt(Phase phase, std::string_view piece, std::string_view line) {
  if (piece.empty()) return {DialogueEvent::None, DialogueWait::Keep};
  const Ending ending = endingOf(line);
  const bool asksInside = holds(line, "login") || holds(line, "password");
  switch (phase) {
    case Phase::Start:
      if (ending == Ending::LoginQuestion) return {DialogueEvent::SendUserName, DialogueWait::Stop};
      if (ending == Ending::PasswordQuestion)
        return {DialogueEvent::SendPassword, DialogueWait::Stop};
      if (ending == Ending::PromptMark)
        return {DialogueEvent::None, DialogueWait::Still, asksInside};
      return {DialogueEvent::None, asksInside ? DialogueWait::Settle : DialogueWait::Stop};
    case Phase::UserNameSent:
      if (ending == Ending::LoginQuestion) return {DialogueEvent::None, DialogueWait::Still};
      if (ending == Ending::PasswordQuestion)
        return {DialogueEvent::SendPassword, DialogueWait::Stop};
      if (ending == Ending::PromptMark) return {DialogueEvent::Prompt, DialogueWait::Stop};
      return {DialogueEvent::None,
              holds(line, "password") ? DialogueWait::Settle : DialogueWait::Stop};
    case Phase::PasswordSent:
      if (ending == Ending::PromptMark) return {DialogueEvent::Prompt, DialogueWait::Stop};
      return {DialogueEvent::None,
              ending == Ending::Nothing ? DialogueWait::Stop : DialogueWait::Still};
    case Phase::Shell:
      if (router::holdsPrompt(piece) || router::holdsPrompt(line) || ending == Ending::PromptMark)
        return {DialogueEvent::Prompt, DialogueWait::Stop};
      return {DialogueEvent::None, DialogueWait::Stop};
    case Phase::Refused:
      break;
  }
  return {DialogueEvent::None, DialogueWait::Keep};
}

// The whole run of the piece split at its NULs, a pause at each.
std::vector<DialogueEvent> eventsWithPauses(int point, std::string_view piece) {
  Connection connection(point);
  for (;;) {
    const std::size_t nul = piece.find('\0');
    connection.read(piece.substr(0, nul));
    if (nul == std::string_view::npos) break;
    connection.pause();
    piece.remove_prefix(nul + 1);
  }
  return connection.events();
}

struct Outcome {
  std::vector<DialogueEvent> events;
  Phase phase;
  std::optional<DialogueWait> waiting;
  bool operator==(const Outcome&) const = default;
};

Outcome outcomeOf(const Connection& connection) {
  return {connection.events(), connection.dialogue().phase(), connection.waiting()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const int point = bytes[0] & 3;
  const std::string_view piece(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const bool beforeShell = point != 3;

  Connection whole(point);
  const Phase phase = whole.dialogue().phase();
  const DialogueStep step = whole.read(piece);
  const std::string line = whole.dialogue().openLine();
  FUZZ_CHECK(line == openLineAfter(piece));
  const Expected expected = expectedAt(phase, piece, line);
  FUZZ_CHECK(step.event == expected.event);
  FUZZ_CHECK(step.wait == expected.wait ||
             (expected.orSettle && step.wait == DialogueWait::Settle));
  const Outcome read = outcomeOf(whole);

  Connection swapped(point);
  const DialogueStep swappedStep = swapped.read(withCaseSwapped(piece));
  FUZZ_CHECK(outcomeOf(swapped) == read);
  FUZZ_CHECK(swappedStep.prompt == withCaseSwapped(step.prompt));

  // Cut into two reads, or read byte by byte: the same when only the last
  // read acts (a question or mark ending an earlier read is acted on there).
  const std::size_t cut = (bytes[0] >> 2) % (piece.size() + 1);
  Connection twoReads(point);
  twoReads.read(piece.substr(0, cut));
  const DialogueStep lastStep = twoReads.read(piece.substr(cut));
  if (!twoReads.actedBeforeLastRead()) {
    FUZZ_CHECK(outcomeOf(twoReads) == read);
    if (beforeShell) FUZZ_CHECK(lastStep.prompt == step.prompt);
  }
  FUZZ_CHECK(twoReads.dialogue().openLine() == line);
  Connection byteReads(point);
  for (const char c : piece) byteReads.read(std::string_view(&c, 1));
  if (!byteReads.actedBeforeLastRead()) FUZZ_CHECK(outcomeOf(byteReads) == read);
  FUZZ_CHECK(byteReads.dialogue().openLine() == line);

  // The wait the piece left runs out; then a blank on the line acted on.
  if (const std::optional<DialogueStep> due = whole.pause()) {
    const std::optional<DialogueStep> swappedDue = swapped.pause();
    FUZZ_CHECK(swappedDue && swappedDue->event == due->event);
    FUZZ_CHECK(swappedDue->prompt == withCaseSwapped(due->prompt));
  }
  if (!whole.events().empty()) {
    const DialogueStep blank = whole.read(" ");
    FUZZ_CHECK(blank.event == DialogueEvent::None);
  }

  const std::vector<DialogueEvent> paused = eventsWithPauses(point, piece);
  FUZZ_CHECK(eventsWithPauses(point, withCaseSwapped(piece)) == paused);
  return 0;
}
