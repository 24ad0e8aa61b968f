#pragma once
// Where a well-formed UTF-8 sequence ends: the one test of UTF-8 for what the
// program shows of outside bytes (a router's line, a console's text).
#include <cstddef>
#include <string_view>

namespace platform {

// The length of the UTF-8 sequence at the start of `text` (1 for ASCII),
// its code point in `code`; 0 when none is there: a stray or cut byte, an
// overlong form, a surrogate or a value past U+10FFFF.
inline std::size_t utf8SequenceAt(std::string_view text, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
  if (lead < 0xc2 || lead > 0xf4 || text.size() < length) return 0;
  code = lead & (0x7fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte & 0x3fu);
  }
  // The least code point of each length: shorter forms are no letters.
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

}  // namespace platform
