/*
 * Cuts the text at its line breaks, prefixes each line, and hands the result to the platform in a
 * single write.
 */
#include "cmdline/standard_error.h"

#include "platform/text_output.h"

namespace cmdline {

std::string standardErrorLines(std::string_view text) {
  std::string out;
  // The body runs before the test, so empty text still yields one line.
  do {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (line.empty()) {
      // Leaves off the prefix's final blank.
      out.append(kStandardErrorPrefix.substr(0, kStandardErrorPrefix.size() - 1));
    } else {
      out.append(kStandardErrorPrefix).append(line);
    }
    out += '\n';
    if (end == std::string_view::npos) break;
    // "a\r\nb" has its break at 1; removing 3 characters leaves "b", with no empty line between.
    const bool crlf = text.compare(end, 2, "\r\n") == 0;
    text.remove_prefix(end + (crlf ? 2 : 1));
  } while (!text.empty());
  return out;
}

void writeToStandardError(std::string_view text) {
  platform::writeText(platform::Stream::Error, standardErrorLines(text));
}

}  // namespace cmdline
