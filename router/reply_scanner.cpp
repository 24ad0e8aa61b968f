/*
 * Keeps the open line twice, as received and folded, and searches the folded copy for keywords and
 * marks. Each feed() works out the pending reply afresh, so a line end can withdraw a question.
 * take() hands the reply over and moves answeredTo_ to the end of the line, which keeps the same
 * text from asking twice.
 */
#include "router/reply_scanner.h"

#include <algorithm>

#include "router/ascii_fold.h"

namespace router {

namespace {

constexpr std::string_view kUserNameKeyword = "login";
constexpr std::string_view kPasswordKeyword = "password";
constexpr std::string_view kPromptMark = "]$";
constexpr std::string_view kOtherPromptMark = ">";
constexpr std::string_view kLineEnds = "\r\n";

}  // namespace

void ReplyScanner::feed(std::string_view piece) {
  if (const std::size_t end = piece.find_last_of(kLineEnds); end != std::string_view::npos) {
    line_.clear();
    folded_.clear();
    answeredTo_ = 0;
    piece.remove_prefix(end + 1);
  }
  if (piece.size() > kMaxOpenLine) piece.remove_prefix(piece.size() - kMaxOpenLine);
  line_.append(piece);
  appendFolded(folded_, piece);
  if (line_.size() > kMaxOpenLine) {
    const std::size_t dropped = line_.size() - kMaxOpenLine;
    line_.erase(0, dropped);
    folded_.erase(0, dropped);
    // The answered position moves with the cut text: 200 becomes 150 when 50 bytes are dropped,
    // and 30 becomes 0.
    answeredTo_ -= std::min(answeredTo_, dropped);
  }
  pending_ = ask();
}

Reply ReplyScanner::take() {
  const Reply reply = pending_;
  if (reply == Reply::None) return reply;
  if (reply == Reply::SendPassword) passwordSent_ = true;
  if (reply == Reply::Prompt) shellSeen_ = true;
  answeredTo_ = line_.size();
  pending_ = Reply::None;
  return reply;
}

Reply ReplyScanner::scan(std::string_view piece) {
  feed(piece);
  return take();
}

void ReplyScanner::reset() { *this = ReplyScanner(); }

Reply ReplyScanner::ask() const {
  if (!shellSeen_) {
    if (holdsAfterAnswer(kUserNameKeyword)) return Reply::SendUserName;
    if (holdsAfterAnswer(kPasswordKeyword)) return Reply::SendPassword;
    // Before the password, a mark is part of a greeting.
    if (!passwordSent_) return Reply::None;
  }
  if (holdsAfterAnswer(kPromptMark) || holdsAfterAnswer(kOtherPromptMark)) return Reply::Prompt;
  return Reply::None;
}

// Whether the open line holds `word` ending after what was answered.
bool ReplyScanner::holdsAfterAnswer(std::string_view word) const {
  // A match must end at least one byte past the answered text but may begin inside it. With 5
  // bytes answered, "login" is searched from 1, so the one at 0 is not found again; with only
  // "logi" answered, the search starts at 0 and finds the completed word.
  const std::size_t from = answeredTo_ - std::min(answeredTo_, word.size() - 1);
  return folded_.find(word, from) != std::string::npos;
}

bool holdsPrompt(std::string_view text) {
  return text.find(kPromptMark) != std::string_view::npos ||
         text.find(kOtherPromptMark) != std::string_view::npos;
}

}  // namespace router
