#pragma once
// What the program writes on standard error: every line starts with the
// program's name, so that a scheduler's log (a cron mail, a file that many
// jobs write to) says whose line it is.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ostrel_version.h"

namespace cmdline {

namespace detail {
// The program's name and ": ", joined while compiling: the prefix stays a
// constant that the window's message pattern is made from too.
inline constexpr auto kStandardErrorPrefixText = [] {
  constexpr std::string_view name = ostrel::kProgramName;
  std::array<char, name.size() + 2> text{};
  std::copy(name.begin(), name.end(), text.begin());
  text[name.size()] = ':';
  text[name.size() + 1] = ' ';
  return text;
}();
}  // namespace detail

inline constexpr std::string_view kStandardErrorPrefix(detail::kStandardErrorPrefixText.data(),
                                                       detail::kStandardErrorPrefixText.size());

// The text as lines for standard error: each of its lines (ended by LF,
// CR LF or CR) as "Ostrel_CDMA: LINE" and a line break, an empty one as
// "Ostrel_CDMA:". A line break at the very end adds no empty line; an empty
// text is one empty line.
std::string standardErrorLines(std::string_view text);

// Writes standardErrorLines(text), UTF-8 text, to standard error at once
// (platform/text_output.h).
void writeToStandardError(std::string_view text);

}  // namespace cmdline
