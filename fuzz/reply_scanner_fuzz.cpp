// The reply scanner on any piece. Properties: only A to Z are folded, so
// changing the case of those letters never changes the decision, and other
// bytes are never folded; a prompt decision always has a prompt to count;
// a cut between two reads loses no keyword and counts no prompt twice.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "router/reply_scanner.h"

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view piece(reinterpret_cast<const char*>(bytes), size);
  const router::Reply reply = router::scanReply(piece);
  FUZZ_CHECK(router::scanReply(withCaseSwapped(piece)) == reply);

  const int prompts = router::countPrompts(piece);
  FUZZ_CHECK(prompts >= 0 && static_cast<std::size_t>(prompts) <= size);
  if (reply == router::Reply::Prompt) FUZZ_CHECK(prompts > 0);

  // A keyword followed by anything is still found; the first test decides.
  const std::string withLogin = std::string(piece) + "LoGiN";
  FUZZ_CHECK(router::scanReply(withLogin) == router::Reply::SendUserName);
  if (reply == router::Reply::None) {
    FUZZ_CHECK(router::scanReply(std::string(piece) + ">") == router::Reply::Prompt);
    FUZZ_CHECK(router::countPrompts(std::string(piece) + "]$") == prompts + 1);
  }

  // Cut into two reads anywhere, the piece still has its prompts, each
  // counted once, and a keyword of the whole is found in one of the reads.
  const std::size_t cut = size == 0 ? 0 : bytes[0] % (size + 1);
  router::ReplyScanner scanner;
  const router::ReplyScanner::Found first = scanner.scan(piece.substr(0, cut));
  const router::ReplyScanner::Found second = scanner.scan(piece.substr(cut));
  FUZZ_CHECK(first.prompts + second.prompts == prompts);
  FUZZ_CHECK((reply == router::Reply::None) ==
             (first.reply == router::Reply::None && second.reply == router::Reply::None));
  return 0;
}
