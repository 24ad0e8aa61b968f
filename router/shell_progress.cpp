#include "router/shell_progress.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "router/last_line.h"
#include "router/reply_scanner.h"

namespace router {

void ShellProgress::start(std::string_view lastLine, std::size_t lineCount, std::string prompt) {
  lastLine_.assign(lastLine);
  prompt_ = std::move(prompt);
  promptsOwed_ = lineCount;
  echoSeen_ = false;
  taken_ = lineCount == 0;
  echoTail_.clear();
  promptTail_.clear();
}

void ShellProgress::feed(std::string_view piece) {
  if (taken_) return;
  followEcho(piece);
  if (!taken_) countPrompts(piece);
}

void ShellProgress::followEcho(std::string_view piece) {
  if (lastLine_.empty()) return;
  std::string text = echoTail_;
  text.append(piece);
  std::string_view rest = text;
  if (!echoSeen_) {
    const std::size_t end = endOfEcho(text);
    if (end == std::string::npos) {
      echoTail_ = text.substr(text.size() - std::min(text.size(), lastLine_.size()));
      return;
    }
    echoSeen_ = true;
    rest.remove_prefix(end);
  }
  if (holdsPrompt(rest)) {
    taken_ = true;
    return;
  }
  echoTail_ = !rest.empty() && rest.back() == ']' ? "]" : "";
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

void ShellProgress::countPrompts(std::string_view piece) {
  if (prompt_.empty()) return;
  std::string text = promptTail_;
  text.append(piece);
  std::size_t from = 0;
  for (std::size_t at = text.find(prompt_); at != std::string::npos;
       at = text.find(prompt_, from)) {
    from = at + prompt_.size();
    if (--promptsOwed_ == 0) {
      taken_ = true;
      return;
    }
  }
  // A prompt cut by the end of the piece is finished by the next one.
  const std::size_t keep = std::min(prompt_.size() - 1, text.size() - from);
  promptTail_ = text.substr(text.size() - keep);
}

std::string promptShown(std::string_view piece) {
  const std::string line = lastLineOf(piece);
  // Where each mark begins and ends, in the order of their ends.
  std::vector<std::pair<std::size_t, std::size_t>> marks;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == '>') marks.emplace_back(at, at + 1);
    if (line.compare(at, 2, "]$") == 0) marks.emplace_back(at, at + 2);
  }
  if (marks.empty()) return {};
  const auto [lastBegin, lastEnd] = marks.back();
  std::size_t from = 0;
  for (const auto& [begin, end] : marks) {
    if (end <= lastBegin) from = end;
  }
  from = line.find_first_not_of(" \t", from);
  return line.substr(from, lastEnd - from);
}

}  // namespace router
