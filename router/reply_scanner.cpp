#include "router/reply_scanner.h"

#include <string>

#include "router/ascii_fold.h"

namespace router {

Reply scanReply(std::string_view piece) {
  const std::string folded = foldAsciiLetters(piece);
  if (folded.find("login") != std::string::npos) return Reply::SendUserName;
  if (folded.find("password") != std::string::npos) return Reply::SendPassword;
  if (folded.find("]$") != std::string::npos || folded.find('>') != std::string::npos)
    return Reply::Prompt;
  return Reply::None;
}

int countPrompts(std::string_view piece) {
  int count = 0;
  for (std::size_t at = piece.find("]$"); at != std::string_view::npos;
       at = piece.find("]$", at + 2))
    ++count;
  for (char c : piece) count += c == '>' ? 1 : 0;
  return count;
}

}  // namespace router
