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

// Where a keyword of `length` must start in `text` to end after `boundary`.
std::size_t firstStart(std::size_t boundary, std::size_t length) {
  return boundary - std::min(boundary, length - 1);
}

bool endsAfter(std::string_view text, std::size_t boundary, std::string_view keyword) {
  return text.find(keyword, firstStart(boundary, keyword.size())) != std::string_view::npos;
}

Reply replyAfter(std::string_view text, std::size_t boundary) {
  if (endsAfter(text, boundary, kUserNameKeyword)) return Reply::SendUserName;
  if (endsAfter(text, boundary, kPasswordKeyword)) return Reply::SendPassword;
  if (endsAfter(text, boundary, kPromptMark) || text.find(kOtherPromptMark, boundary) != text.npos)
    return Reply::Prompt;
  return Reply::None;
}

int promptsAfter(std::string_view text, std::size_t boundary) {
  int count = 0;
  for (std::size_t at = text.find(kPromptMark, firstStart(boundary, kPromptMark.size()));
       at != std::string_view::npos; at = text.find(kPromptMark, at + kPromptMark.size()))
    ++count;
  for (std::size_t at = boundary; at < text.size(); ++at)
    count += text[at] == kOtherPromptMark ? 1 : 0;
  return count;
}

}  // namespace

ReplyScanner::Found ReplyScanner::scan(std::string_view piece) {
  const std::size_t boundary = tail_.size();
  const std::string text = tail_ + foldAsciiLetters(piece);
  const Found found{replyAfter(text, boundary), promptsAfter(text, boundary)};
  tail_ = text.substr(text.size() - std::min(text.size(), kKept));
  return found;
}

void ReplyScanner::reset() { tail_.clear(); }

Reply scanReply(std::string_view piece) { return replyAfter(foldAsciiLetters(piece), 0); }

int countPrompts(std::string_view piece) { return promptsAfter(piece, 0); }

}  // namespace router
