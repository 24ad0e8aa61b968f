#include "router/shell_progress.h"

#include <algorithm>
#include <utility>

#include "router/prompt_marks.h"

namespace router {

void ShellProgress::start(std::string_view lastLine, std::size_t lineCount, std::string prompt) {
  lastLine_.assign(lastLine);
  prompt_ = std::move(prompt);
  promptsOwed_ = lineCount;
  echoSeen_ = false;
  taken_ = lineCount == 0;
  text_.clear();
  echoFrom_ = 0;
  promptFrom_ = 0;
}

void ShellProgress::feed(std::string_view piece) {
  if (taken_) return;
  // One copy of the piece serves both followers.
  text_.append(piece);
  followEcho();
  if (!taken_) countPrompts();
  const std::size_t needed = std::min(echoFrom_, promptFrom_);
  text_.erase(0, needed);
  echoFrom_ -= needed;
  promptFrom_ -= needed;
}

void ShellProgress::followEcho() {
  if (lastLine_.empty()) {
    echoFrom_ = text_.size();
    return;
  }
  std::string_view rest = std::string_view(text_).substr(echoFrom_);
  if (!echoSeen_) {
    const std::size_t end = endOfEcho(rest);
    if (end == std::string::npos) {
      echoFrom_ = text_.size() - std::min(rest.size(), lastLine_.size());
      return;
    }
    echoSeen_ = true;
    rest.remove_prefix(end);
  }
  if (holdsPrompt(rest) || endsWithPrompt(rest)) {
    taken_ = true;
    return;
  }
  // The open line is looked at again with what comes next: a mark may end
  // it only once a control sequence cut by the read is complete, and a "]"
  // at its end may begin a "]$". Its end is enough for any prompt.
  const std::size_t restFrom = text_.size() - rest.size();
  const std::size_t lineEnd = rest.find_last_of("\r\n");
  const std::size_t lineFrom =
      lineEnd == std::string_view::npos ? restFrom : restFrom + lineEnd + 1;
  echoFrom_ = std::max(lineFrom, text_.size() - std::min(text_.size(), kMaxPromptLine));
}

// Just after the echo of the last line and its line break; npos when the
// text does not hold it.
std::size_t ShellProgress::endOfEcho(std::string_view text) const {
  for (std::size_t at = text.find(lastLine_); at != std::string_view::npos;
       at = text.find(lastLine_, at + 1)) {
    const std::size_t end = at + lastLine_.size();
    if (end < text.size() && (text[end] == '\r' || text[end] == '\n')) return end + 1;
  }
  return std::string::npos;
}

void ShellProgress::countPrompts() {
  if (prompt_.empty()) {
    promptFrom_ = text_.size();
    return;
  }
  const std::string_view text = text_;
  std::size_t from = promptFrom_;
  for (std::size_t at = text.find(prompt_, from); at != std::string_view::npos;
       at = text.find(prompt_, from)) {
    from = at + prompt_.size();
    if (--promptsOwed_ == 0) {
      taken_ = true;
      return;
    }
  }
  // A prompt cut by the end of the piece is finished by the next one.
  promptFrom_ = text.size() - std::min(prompt_.size() - 1, text.size() - from);
}

}  // namespace router
