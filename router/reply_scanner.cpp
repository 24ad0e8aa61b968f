#include "router/reply_scanner.h"

#include <algorithm>

#include "router/ascii_fold.h"

namespace router {

namespace {

constexpr std::string_view kUserNameKeyword = "login";
constexpr std::string_view kPasswordKeyword = "password";
constexpr std::string_view kPromptMark = "]$";
constexpr char kOtherPromptMark = '>';
// The bytes a keyword can have begun in before a piece.
constexpr std::size_t kKept = kPasswordKeyword.size() - 1;

// Whether `keyword` occurs in `text` ending after `boundary`.
bool endsAfter(std::string_view text, std::size_t boundary, std::string_view keyword) {
  const std::size_t firstStart = boundary - std::min(boundary, keyword.size() - 1);
  return text.find(keyword, firstStart) != std::string_view::npos;
}

Reply replyAfter(std::string_view text, std::size_t boundary) {
  if (endsAfter(text, boundary, kUserNameKeyword)) return Reply::SendUserName;
  if (endsAfter(text, boundary, kPasswordKeyword)) return Reply::SendPassword;
  if (endsAfter(text, boundary, kPromptMark) || text.find(kOtherPromptMark, boundary) != text.npos)
    return Reply::Prompt;
  return Reply::None;
}

}  // namespace

Reply ReplyScanner::scan(std::string_view piece) {
  // Folded straight onto the tail: the piece is copied once.
  const std::size_t boundary = tail_.size();
  appendFolded(tail_, piece);
  const Reply reply = replyAfter(tail_, boundary);
  tail_.erase(0, tail_.size() - std::min(tail_.size(), kKept));
  return reply;
}

void ReplyScanner::reset() { tail_.clear(); }

Reply scanReply(std::string_view piece) { return replyAfter(foldAsciiLetters(piece), 0); }

bool holdsPrompt(std::string_view text) {
  return text.find(kPromptMark) != std::string_view::npos ||
         text.find(kOtherPromptMark) != std::string_view::npos;
}

}  // namespace router
