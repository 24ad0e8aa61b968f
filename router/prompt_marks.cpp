/*
 * Reduces raw terminal text to what is visible and finds shell prompt marks at its end. lineEnd
 * skips control sequences and remembers where each visible byte came from; endingMarkLength then
 * judges the visible text, and endsWithPrompt joins the two. holdsPrompt and promptShown search
 * the text without that filtering.
 */
#include "router/prompt_marks.h"

#include <utility>
#include <vector>

#include "router/last_line.h"

namespace router {

namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

// Where the control sequence that starts at `at` (an ESC) ends, or npos
// when the line stops inside it.
std::size_t endOfSequence(std::string_view line, std::size_t at) {
  if (at + 1 >= line.size()) return std::string_view::npos;
  const char kind = line[at + 1];
  if (kind == '[') {  // CSI: parameters and intermediates, then one final byte
    for (std::size_t next = at + 2; next < line.size(); ++next) {
      const auto byte = static_cast<unsigned char>(line[next]);
      if (byte >= 0x40 && byte <= 0x7e) return next + 1;
      // The offending byte is left for lineEnd, which shows it, drops it or starts a new sequence
      // with it.
      if (byte < 0x20 || byte > 0x3f) return next;  // broken: ends before it
    }
    return std::string_view::npos;
  }
  if (kind == ']') {  // OSC (a window title): up to BEL or ESC '\'
    for (std::size_t next = at + 2; next < line.size(); ++next) {
      if (line[next] == kBell) return next + 1;
      if (line[next] == kEscape) {
        if (next + 1 >= line.size()) return std::string_view::npos;
        // An ESC without the backslash is returned as the end, so lineEnd reads it as the start of
        // the next sequence.
        return line[next + 1] == '\\' ? next + 2 : next;
      }
    }
    return std::string_view::npos;
  }
  return at + 2;  // ESC and one byte
}

}  // namespace

bool holdsPrompt(std::string_view text) {
  return text.find("]$") != std::string_view::npos || text.find('>') != std::string_view::npos;
}

LineEnd lineEnd(std::string_view line) {
  LineEnd end;
  for (std::size_t at = 0; at < line.size();) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == static_cast<unsigned char>(kEscape)) {
      const std::size_t after = endOfSequence(line, at);
      if (after == std::string_view::npos) {
        // What was shown so far is kept, but callers must check this flag before trusting the
        // line's end.
        end.unfinished = true;
        break;
      }
      at = after;
      continue;
    }
    if (!isControl(byte) || byte == '\t') {
      end.shown.push_back(static_cast<char>(byte));
      // One entry per shown byte, as an offset into the raw line: "]$ " followed by ESC [ 6 n
      // leaves "]$" with ends 1 and 2.
      end.endsAt.push_back(at + 1);
    }
    ++at;
  }
  while (!end.shown.empty() && (end.shown.back() == ' ' || end.shown.back() == '\t')) {
    end.shown.pop_back();
    end.endsAt.pop_back();
  }
  return end;
}

std::size_t endingMarkLength(std::string_view shown) {
  // Tested before the lone "$", which would otherwise match first and give 1.
  if (shown.ends_with("]$")) return 2;
  if (shown.ends_with('>') || shown.ends_with('#') || shown.ends_with('$')) return 1;
  return 0;
}

bool endsWithPrompt(std::string_view text) {
  if (const std::size_t end = text.find_last_of("\r\n"); end != std::string_view::npos)
    text.remove_prefix(end + 1);
  const LineEnd end = lineEnd(text);
  return !end.unfinished && endingMarkLength(end.shown) > 0;
}

std::string promptShown(std::string_view piece) {
  const std::string line = lastLineOf(piece);
  // Where each mark begins and ends, in the order of their ends.
  std::vector<std::pair<std::size_t, std::size_t>> marks;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '$' && at > 0 && line[at - 1] == ']') {
      marks.emplace_back(at - 1, at + 1);
    } else if (c == '>' || c == '#' || c == '$') {
      marks.emplace_back(at, at + 1);
    }
  }
  if (marks.empty()) return {};
  const auto [lastBegin, lastEnd] = marks.back();
  std::size_t from = 0;
  // Start after the last mark that ends before the final one begins: in "[a]$ [b]$" the marks are
  // 2 to 4 and 7 to 9, so from becomes 4 and the result is "[b]$".
  for (const auto& [begin, end] : marks) {
    if (end <= lastBegin) from = end;
  }
  // Cannot be npos, as the final mark itself is not blank and lies at or after from.
  from = line.find_first_not_of(" \t", from);
  return line.substr(from, lastEnd - from);
}

}  // namespace router
