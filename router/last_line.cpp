/*
 * Collects received pieces into the open line and keeps the last completed line that was not
 * blank. Each line is bounded to its end while it grows, and shown() picks which of the two text()
 * and held() report.
 */
#include "router/last_line.h"

#include <algorithm>
#include <utility>

namespace router {

namespace {

std::string_view keptEnd(std::string_view line) {
  return line.substr(line.size() - std::min(line.size(), LastLine::kMaxKept));
}

// Whether a line counts is judged on what text() would give of it.
bool isBlank(std::string_view line) {
  return keptEnd(line).find_first_not_of(std::string_view(" \t\0", 3)) == std::string_view::npos;
}

}  // namespace

void LastLine::feed(std::string_view piece) {
  for (;;) {
    const std::size_t end = piece.find_first_of("\r\n");
    const std::string_view part = piece.substr(0, end);
    std::string& line = current_.text;
    // This part alone fills the limit, so earlier text goes. Exactly 1024 bytes on an empty line
    // lose nothing; 1025 lose one and set startLost.
    if (part.size() >= kMaxHeld) {
      current_.startLost = current_.startLost || !line.empty() || part.size() > kMaxHeld;
      line.assign(part.substr(part.size() - kMaxHeld));
    } else {
      line.append(part);
      if (line.size() > kMaxHeld) {
        line.erase(0, line.size() - kMaxHeld);
        current_.startLost = true;
      }
    }
    if (end == std::string_view::npos) return;
    // A blank line leaves the last complete one in place, so the empty line between CR and LF does
    // not displace the text before it.
    if (!isBlank(line)) std::swap(lastComplete_, current_);
    current_.text.clear();
    current_.startLost = false;
    piece.remove_prefix(end + 1);
  }
}

void LastLine::clear() {
  current_ = {};
  lastComplete_ = {};
}

const LastLine::Line& LastLine::shown() const {
  return isBlank(current_.text) ? lastComplete_ : current_;
}

std::string LastLine::text() const { return std::string(keptEnd(shown().text)); }

LastLine::Held LastLine::held() const {
  const Line& line = shown();
  // The text is a view into this object: use it before the next feed() or clear().
  return {line.text, line.startLost, &line == &current_};
}

std::string lastLineOf(std::string_view piece) {
  LastLine line;
  line.feed(piece);
  return line.text();
}

}  // namespace router
