#pragma once
// What a received piece asks of us: the tests are plain substring searches
// over the whole piece, in this order, and the first match decides.
#include <string_view>

namespace router {

enum class Reply {
  None,
  SendUserName,  // the piece holds "login"
  SendPassword,  // the piece holds "password"
  Prompt,        // the piece holds "]$" or ">": the shell is ready
};

Reply scanReply(std::string_view piece);

// The text holds a prompt's mark: "]$" or ">".
bool holdsPrompt(std::string_view text);

}  // namespace router
