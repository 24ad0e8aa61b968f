#pragma once
// The last line the router sent that holds more than blanks: what an
// unattended run quotes when it fails, and where the shell's prompt is read.
// Kept across pieces, so a line cut between two reads is still one line.
#include <cstddef>
#include <string>
#include <string_view>

namespace router {

class LastLine {
 public:
  // A longer line keeps its end: a prompt is at the end of its line.
  static constexpr std::size_t kMaxKept = 256;

  void feed(std::string_view piece);
  void clear();

  // The line being received when it holds more than blanks, else the last
  // complete one that did; without its line break. Empty when none has.
  std::string text() const;

 private:
  std::string current_;  // since the last CR or LF
  std::string lastComplete_;
};

// The last line of one piece that holds more than blanks.
std::string lastLineOf(std::string_view piece);

}  // namespace router
