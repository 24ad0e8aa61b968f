// UTF-8, which is what the desktop's text is everywhere but on Windows.
#include "platform/sent_text.h"

namespace platform {

std::optional<std::string> sentBytesOf(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xd800 && code <= 0xdfff) {
      const bool pair =
          code < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] <= 0xdfff;
      if (!pair) return std::nullopt;
      code = 0x10000 + ((code - 0xd800) << 10) + (text[++i] - 0xdc00);
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xc0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xe0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      bytes += static_cast<char>(0xf0 | (code >> 18));
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  return bytes;
}

std::string sentBytesEncoding() { return "UTF-8"; }

}  // namespace platform
