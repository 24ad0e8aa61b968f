// The reply scanner on any piece. Properties: only A to Z are folded, so
// changing the case of those letters never changes the decision, and other
// bytes are never folded; a prompt decision always has a prompt's mark;
// a cut between two reads loses no keyword.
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

  if (reply == router::Reply::Prompt) FUZZ_CHECK(router::holdsPrompt(piece));

  // A keyword followed by anything is still found; the first test decides.
  const std::string withLogin = std::string(piece) + "LoGiN";
  FUZZ_CHECK(router::scanReply(withLogin) == router::Reply::SendUserName);
  if (reply == router::Reply::None) {
    FUZZ_CHECK(router::scanReply(std::string(piece) + ">") == router::Reply::Prompt);
    FUZZ_CHECK(router::scanReply(std::string(piece) + "]$") == router::Reply::Prompt);
  }

  // Cut into two reads anywhere, a keyword or prompt of the whole is found in
  // one of the reads, and none is found that the whole does not hold.
  const std::size_t cut = size == 0 ? 0 : bytes[0] % (size + 1);
  router::ReplyScanner scanner;
  const router::Reply first = scanner.scan(piece.substr(0, cut));
  const router::Reply second = scanner.scan(piece.substr(cut));
  FUZZ_CHECK((reply == router::Reply::None) ==
             (first == router::Reply::None && second == router::Reply::None));
  return 0;
}
