#include "router/reply_scanner.h"

#include <string>

#include "router/ascii_fold.h"

namespace router {

Reply scanReply(std::string_view piece) {
  const std::string folded = foldAsciiLetters(piece);
  if (folded.find("login") != std::string::npos) return Reply::SendUserName;
  if (folded.find("password") != std::string::npos) return Reply::SendPassword;
  if (holdsPrompt(folded)) return Reply::Prompt;
  return Reply::None;
}

bool holdsPrompt(std::string_view text) {
  return text.find("]$") != std::string_view::npos || text.find('>') != std::string_view::npos;
}

}  // namespace router
