#pragma once
// What the program writes on standard error: every line starts with the
// program's name, so that a scheduler's log (a cron mail, a file that many
// jobs write to) says whose line it is.
#include <string>
#include <string_view>

namespace cmdline {

inline constexpr std::string_view kStandardErrorPrefix = "Ostrel_CDMA: ";

// The text as lines for standard error: each of its lines (ended by LF,
// CR LF or CR) as "Ostrel_CDMA: LINE" and a line break, an empty one as
// "Ostrel_CDMA:". A line break at the very end adds no empty line; an empty
// text is one empty line.
std::string standardErrorLines(std::string_view text);

// Writes standardErrorLines(text), UTF-8 text, to standard error at once
// (platform/text_output.h).
void writeToStandardError(std::string_view text);

}  // namespace cmdline
