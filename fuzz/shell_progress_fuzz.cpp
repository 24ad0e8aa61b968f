// What follows the router's lines, on any stream: the shell's prompt read
// from the piece before the NUL, the stream after it, cut into reads of a
// size the first byte chooses. Properties: where the reads are cut never
// changes the router's last line, nor whether the last line was taken
// unless a read ends where a mark ends the line so far ("#" and "$" count
// only at the line's end, and a read ending there is the shell waiting);
// taken stays taken; the last line's echo and a prompt always end it; the
// last line is bounded and holds no line break; a prompt read ends in a mark.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "router/last_line.h"
#include "router/prompt_marks.h"
#include "router/shell_progress.h"

namespace {

constexpr std::string_view kLastLine = "dial &";

struct Followed {
  bool taken;
  std::string lastLine;
  // A read before the last ended where a mark ended the line so far.
  bool markEndedARead = false;
};

Followed follow(const std::string& prompt, std::string_view stream, std::size_t readSize) {
  router::ShellProgress progress;
  progress.start(kLastLine, 3, prompt);
  router::LastLine line;
  bool taken = false;
  bool markEndedARead = false;
  for (std::size_t at = 0; at < stream.size(); at += readSize) {
    const std::string_view piece = stream.substr(at, readSize);
    progress.feed(piece);
    line.feed(piece);
    FUZZ_CHECK(!taken || progress.lastLineTaken());
    taken = progress.lastLineTaken();
    const std::size_t end = at + piece.size();
    if (end < stream.size() && router::endsWithPrompt(stream.substr(0, end))) markEndedARead = true;
  }
  return {taken, line.text(), markEndedARead};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t readSize = 1 + bytes[0] % 32;
  const std::string_view input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  const std::size_t nul = input.find('\0');
  const std::string_view ready = input.substr(0, nul);
  const std::string_view stream = nul == std::string_view::npos ? "" : input.substr(nul + 1);

  const std::string prompt = router::promptShown(ready);
  FUZZ_CHECK(prompt.empty() || router::endingMarkLength(prompt) > 0);
  FUZZ_CHECK(prompt.find_first_of("\r\n") == std::string::npos);

  const Followed whole = follow(prompt, stream, stream.size() + 1);
  const Followed cut = follow(prompt, stream, readSize);
  const Followed bytewise = follow(prompt, stream, 1);
  if (!cut.markEndedARead) FUZZ_CHECK(cut.taken == whole.taken);
  if (!bytewise.markEndedARead) FUZZ_CHECK(bytewise.taken == whole.taken);
  FUZZ_CHECK(cut.lastLine == whole.lastLine && bytewise.lastLine == whole.lastLine);
  FUZZ_CHECK(whole.lastLine.size() <= router::LastLine::kMaxKept);
  FUZZ_CHECK(whole.lastLine.find_first_of("\r\n") == std::string::npos);

  router::ShellProgress progress;
  progress.start(kLastLine, 3, prompt);
  progress.feed(stream);
  progress.feed(std::string(kLastLine) + "\r\n]$");
  FUZZ_CHECK(progress.lastLineTaken());
  return 0;
}
