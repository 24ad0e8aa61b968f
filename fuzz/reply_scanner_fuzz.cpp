// The reply scanner on any piece, at each point of the dialogue. Properties:
// how the reads cut the text never changes what it asks for once it has
// arrived; only A to Z are folded, so changing their case never changes it;
// a completed line asks for nothing; a prompt decision has a prompt's mark
// in the open line and comes only after the password; the shell's text is
// never answered with a user name or a password; a keyword or mark appended
// is found.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "router/reply_scanner.h"

namespace {

using router::Reply;
using router::ReplyScanner;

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

// 0: nothing sent, 1: the password sent, 2: the shell seen; the open line
// empty.
ReplyScanner scannerAt(int phase) {
  ReplyScanner scanner;
  if (phase == 0) return scanner;
  scanner.scan("router login: ");
  scanner.scan("\r\nPassword: ");
  if (phase == 2) scanner.scan("\r\n[router /]$ ");
  scanner.feed("\r\n");
  return scanner;
}

Reply askedBy(int phase, std::string_view text) {
  ReplyScanner scanner = scannerAt(phase);
  scanner.feed(text);
  return scanner.pending();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const int phase = bytes[0] % 3;
  const std::string_view piece(reinterpret_cast<const char*>(bytes + 1), size - 1);
  ReplyScanner whole = scannerAt(phase);
  whole.feed(piece);
  const Reply reply = whole.pending();

  FUZZ_CHECK(askedBy(phase, withCaseSwapped(piece)) == reply);
  if (reply == Reply::Prompt) FUZZ_CHECK(router::holdsPrompt(whole.openLine()));
  if (phase == 0) FUZZ_CHECK(reply != Reply::Prompt);
  if (phase == 2) FUZZ_CHECK(reply == Reply::None || reply == Reply::Prompt);
  FUZZ_CHECK(askedBy(phase, std::string(piece) + "\r\n") == Reply::None);

  const std::string withLogin = std::string(piece) + "LoGiN";
  if (phase != 2) FUZZ_CHECK(askedBy(phase, withLogin) == Reply::SendUserName);
  if (phase != 0 && reply == Reply::None) {
    FUZZ_CHECK(askedBy(phase, std::string(piece) + ">") == Reply::Prompt);
    FUZZ_CHECK(askedBy(phase, std::string(piece) + "]$") == Reply::Prompt);
  }

  // Cut into two reads anywhere, or read byte by byte: the same question.
  const std::size_t cut = piece.empty() ? 0 : bytes[0] / 3 % (piece.size() + 1);
  ReplyScanner twoReads = scannerAt(phase);
  twoReads.feed(piece.substr(0, cut));
  twoReads.feed(piece.substr(cut));
  FUZZ_CHECK(twoReads.pending() == reply);
  ReplyScanner byteReads = scannerAt(phase);
  for (const char c : piece) byteReads.feed(std::string_view(&c, 1));
  FUZZ_CHECK(byteReads.pending() == reply);
  FUZZ_CHECK(byteReads.openLine() == whole.openLine());

  // Once answered, what is in the open line does not ask again.
  whole.take();
  FUZZ_CHECK(whole.pending() == Reply::None);
  return 0;
}
