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
  // Held in front of that cut, so that a password the cut runs through is
  // still seen whole, and masked, before the line is quoted.
  static constexpr std::size_t kMaxHeld = 4 * kMaxKept;

  void feed(std::string_view piece);
  void clear();

  // The line being received when it holds more than blanks, else the last
  // complete one that did; without its line break, its last kMaxKept bytes.
  // Empty when none has.
  std::string text() const;

  // The same line, its last kMaxHeld bytes, and where it may be cut.
  struct Held {
    std::string_view text;
    bool startLost = false;   // bytes before `text` were dropped
    bool unfinished = false;  // no line end after it yet: more of it may come
  };
  Held held() const;

 private:
  struct Line {
    std::string text;
    bool startLost = false;
  };

  const Line& shown() const;

  Line current_;  // since the last CR or LF
  Line lastComplete_;
};

// The last line of one piece that holds more than blanks.
std::string lastLineOf(std::string_view piece);

}  // namespace router
