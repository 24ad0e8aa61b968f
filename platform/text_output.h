#pragma once
// The program's own lines on standard output and standard error. On Linux
// the bytes go out as they are. On Windows a console is written in UTF-16
// (WriteConsoleW), so that every console code page shows every letter; a
// file or a pipe gets UTF-8 without a byte order mark, so that runs appended
// to one log stay one text (a byte that is no UTF-8 becomes U+FFFD there,
// as it shows on the console).
#include <string_view>

namespace platform {

enum class Stream { Output, Error };

// Writes UTF-8 text to the stream at once.
void writeText(Stream stream, std::string_view utf8);

}  // namespace platform
