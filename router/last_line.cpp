#include "router/last_line.h"

namespace router {

namespace {

bool isBlank(std::string_view line) {
  return line.find_first_not_of(std::string_view(" \t\0", 3)) == std::string_view::npos;
}

void appendKeepingTheEnd(std::string& line, std::string_view part) {
  if (part.size() >= LastLine::kMaxKept) {
    line.assign(part.substr(part.size() - LastLine::kMaxKept));
    return;
  }
  line.append(part);
  if (line.size() > LastLine::kMaxKept) line.erase(0, line.size() - LastLine::kMaxKept);
}

}  // namespace

void LastLine::feed(std::string_view piece) {
  for (;;) {
    const std::size_t end = piece.find_first_of("\r\n");
    appendKeepingTheEnd(current_, piece.substr(0, end));
    if (end == std::string_view::npos) return;
    if (!isBlank(current_)) lastComplete_.swap(current_);
    current_.clear();
    piece.remove_prefix(end + 1);
  }
}

void LastLine::clear() {
  current_.clear();
  lastComplete_.clear();
}

std::string LastLine::text() const { return isBlank(current_) ? lastComplete_ : current_; }

std::string lastLineOf(std::string_view piece) {
  LastLine line;
  line.feed(piece);
  return line.text();
}

}  // namespace router
