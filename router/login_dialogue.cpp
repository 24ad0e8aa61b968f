#include "router/login_dialogue.h"

#include <algorithm>

#include "platform/ascii_fold.h"
#include "router/prompt_marks.h"

namespace router {

namespace {

constexpr std::string_view kUserNameKeyword = "login";
constexpr std::string_view kPasswordKeyword = "password";
constexpr std::string_view kLineEnds = "\r\n";

// What ends the open line, as the terminal shows it.
enum class Ending { Nothing, LoginQuestion, PasswordQuestion, PromptMark };

struct LineEnding {
  Ending ending = Ending::Nothing;
  std::size_t endsAt = 0;  // where its last byte ends in the line
  // Where the shown byte before a prompt mark ends; 0 when there is none.
  std::size_t beforeMarkEndsAt = 0;
};

// `folded` is the open line with A to Z folded: folding moves no control
// sequence's bounds (their letters stay final bytes), so what it shows is
// the line's own, folded, at the same places.
LineEnding endingOf(std::string_view folded) {
  const LineEnd end = lineEnd(folded);
  if (end.unfinished || end.shown.empty()) return {};
  const std::size_t endsAt = end.endsAt.back();
  const std::string& shown = end.shown;
  const auto asks = [&](std::string_view keyword) {
    if (!shown.ends_with(':')) return false;
    return std::string_view(shown).substr(0, shown.size() - 1).ends_with(keyword);
  };
  if (asks(kUserNameKeyword)) return {Ending::LoginQuestion, endsAt};
  if (asks(kPasswordKeyword)) return {Ending::PasswordQuestion, endsAt};
  if (const std::size_t mark = endingMarkLength(shown); mark > 0) {
    const std::size_t before = shown.size() - mark;
    return {Ending::PromptMark, endsAt, before == 0 ? 0 : end.endsAt[before - 1]};
  }
  return {};
}

}  // namespace

std::chrono::milliseconds waitTime(DialogueWait wait) {
  switch (wait) {
    case DialogueWait::Settle:
      return kSettleTime;
    case DialogueWait::Still:
      return kStillTime;
    case DialogueWait::Keep:
    case DialogueWait::Stop:
      break;
  }
  return std::chrono::milliseconds{0};
}

DialogueStep LoginDialogue::feed(std::string_view piece) {
  // Nothing new on the line: it goes on standing still.
  if (piece.empty() || phase_ == Phase::Refused) return {};
  // A "]$" cut between two reads, its line ended by the second: the "]"
  // still ends the open line of the read before.
  const bool markAcrossReads = !line_.empty() && line_.back() == ']' && piece.front() == '$';
  appendToLine(piece);
  const Ask asked = phase_ == Phase::Shell ? askInShell(piece, markAcrossReads) : ask();
  if (asked.wait == DialogueWait::Stop) {
    waiting_ = {};
    if (asked.event == DialogueEvent::None) return {DialogueEvent::None, DialogueWait::Stop, {}};
    DialogueStep step = give(asked.event, piece);
    step.wait = DialogueWait::Stop;
    return step;
  }
  // Counted from this piece, the line's last byte.
  waiting_ = asked;
  return {DialogueEvent::None, asked.wait, {}};
}

DialogueStep LoginDialogue::waitOver() {
  const Ask due = waiting_;
  waiting_ = {};
  if (due.event == DialogueEvent::None || phase_ == Phase::Refused)
    return {DialogueEvent::None, DialogueWait::Stop, {}};
  DialogueStep step = give(due.event, line_);
  step.wait = DialogueWait::Stop;
  return step;
}

DialogueStep LoginDialogue::give(DialogueEvent event, std::string_view shownBy) {
  DialogueStep step;
  step.event = event;
  switch (event) {
    case DialogueEvent::SendUserName:
      phase_ = Phase::UserNameSent;
      break;
    case DialogueEvent::SendPassword:
      phase_ = Phase::PasswordSent;
      break;
    case DialogueEvent::Prompt:
      phase_ = Phase::Shell;
      // From the open line, which gathers a prompt cut between reads; from
      // the piece when an echo right behind the prompt has ended that line.
      step.prompt = promptShown(unansweredLine());
      if (step.prompt.empty()) step.prompt = promptShown(shownBy);
      break;
    case DialogueEvent::Refused:
      phase_ = Phase::Refused;
      break;
    case DialogueEvent::None:
      break;
  }
  answeredTo_ = line_.size();
  return step;
}

LoginDialogue::Ask LoginDialogue::ask() const {
  const LineEnding end = endingOf(folded_);
  const bool newEnding = end.ending != Ending::Nothing && end.endsAt > answeredTo_;
  if (newEnding) {
    switch (phase_) {
      case Phase::Start:
        if (end.ending == Ending::LoginQuestion) return {DialogueEvent::SendUserName};
        if (end.ending == Ending::PasswordQuestion) return {DialogueEvent::SendPassword};
        return {DialogueEvent::Prompt, DialogueWait::Still};
      case Phase::UserNameSent:
        if (end.ending == Ending::PasswordQuestion) return {DialogueEvent::SendPassword};
        if (end.ending == Ending::PromptMark) return {DialogueEvent::Prompt};
        return {DialogueEvent::Refused, DialogueWait::Still};
      case Phase::PasswordSent:
        if (end.ending == Ending::PromptMark) return {DialogueEvent::Prompt};
        return {DialogueEvent::Refused, DialogueWait::Still};
      case Phase::Shell:
      case Phase::Refused:
        return {};
    }
  }
  // A question inside the line: due ones only, once the line stands still.
  if (phase_ == Phase::Start && holdsAfterAnswer(kUserNameKeyword))
    return {DialogueEvent::SendUserName, DialogueWait::Settle};
  if ((phase_ == Phase::Start || phase_ == Phase::UserNameSent) &&
      holdsAfterAnswer(kPasswordKeyword))
    return {DialogueEvent::SendPassword, DialogueWait::Settle};
  return {};
}

// Once the shell is up a prompt gives nothing away, and a slow shell echoes
// the next line typed ahead right behind it, often in the same read: "]$" or
// ">" anywhere counts, so that the first prompt after an action's lines ends
// its wait. A read in the shell that gives no prompt holds neither, so the
// piece and a "]$" cut between it and the read before are all there is to
// look at. A line ending in another mark is a prompt when more than that
// mark came since the last one ("$" added to "[router /]$" is not).
LoginDialogue::Ask LoginDialogue::askInShell(std::string_view piece, bool markAcrossReads) const {
  if (markAcrossReads || holdsPrompt(piece)) return {DialogueEvent::Prompt};
  const LineEnding end = endingOf(folded_);
  if (end.ending == Ending::PromptMark && end.endsAt > answeredTo_ &&
      (end.beforeMarkEndsAt == 0 || end.beforeMarkEndsAt > answeredTo_))
    return {DialogueEvent::Prompt};
  return {};
}

// What of the open line came after the last answer.
std::string_view LoginDialogue::unansweredLine() const {
  return std::string_view(line_).substr(answeredTo_);
}

// Whether the open line holds `word` ending after what was answered.
bool LoginDialogue::holdsAfterAnswer(std::string_view word) const {
  const std::size_t from = answeredTo_ - std::min(answeredTo_, word.size() - 1);
  return folded_.find(word, from) != std::string::npos;
}

void LoginDialogue::appendToLine(std::string_view piece) {
  if (const std::size_t end = piece.find_last_of(kLineEnds); end != std::string_view::npos) {
    line_.clear();
    folded_.clear();
    answeredTo_ = 0;
    piece.remove_prefix(end + 1);
  }
  if (piece.size() > kMaxOpenLine) piece.remove_prefix(piece.size() - kMaxOpenLine);
  line_.append(piece);
  platform::appendFolded(folded_, piece);
  if (line_.size() > kMaxOpenLine) {
    const std::size_t dropped = line_.size() - kMaxOpenLine;
    line_.erase(0, dropped);
    folded_.erase(0, dropped);
    answeredTo_ -= std::min(answeredTo_, dropped);
  }
}

}  // namespace router
