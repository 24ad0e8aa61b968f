#include "cmdline/failure_detail.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "cmdline/standard_error.h"
#include "platform/hex_digits.h"
#include "platform/utf8_sequence.h"

namespace cmdline {

namespace {

// The bytes of `line` that are the password's: every whole occurrence,
// overlapping ones too, and the part of one that the held start cut off or
// that the unfinished end has not finished yet. Each run of them is "***".
std::string withoutPassword(const router::LastLine::Held& line, std::string_view password) {
  const std::string_view text = line.text;
  std::vector<bool> secret(text.size(), false);
  const auto mark = [&secret](std::size_t from, std::size_t count) {
    std::fill_n(secret.begin() + static_cast<std::ptrdiff_t>(from), count, true);
  };
  if (!password.empty()) {
    for (std::size_t at = text.find(password); at != std::string_view::npos;
         at = text.find(password, at + 1)) {
      mark(at, password.size());
    }
    const std::size_t longestPart = std::min(password.size() - 1, text.size());
    for (std::size_t n = longestPart; line.startLost && n > 0; --n) {
      if (text.starts_with(password.substr(password.size() - n))) {
        mark(0, n);
        break;
      }
    }
    for (std::size_t n = longestPart; line.unfinished && n > 0; --n) {
      if (text.ends_with(password.substr(0, n))) {
        mark(text.size() - n, n);
        break;
      }
    }
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!secret[i]) {
      out += text[i];
    } else if (i == 0 || !secret[i - 1]) {
      out += "***";
    }
  }
  return out;
}

void appendHex(std::string& out, std::string_view bytes) {
  for (const char c : bytes) {
    out += "\\x";
    platform::appendHexByte(out, static_cast<unsigned char>(c));
  }
}

// Nothing in the line may move the cursor or start an escape sequence in a
// terminal or a log viewer: C0 controls, DEL and the C1 controls, encoded in
// UTF-8 (C2 9B) or alone (9B, as in an 8-bit code page), show as \xNN. Other
// bytes pass: UTF-8 and ISO 8859 letters; the few letters a Windows code page
// has in 80..9F show as \xNN too, as no byte tells them from a control.
std::string visible(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    char32_t code = 0;
    std::size_t length = platform::utf8SequenceAt(text, code);
    if (length > 1) {
      if (code <= 0x9f) {
        appendHex(out, text.substr(0, length));
      } else {
        out.append(text.substr(0, length));
      }
    } else {
      length = 1;
      const auto byte = static_cast<unsigned char>(text[0]);
      if (byte < 0x20 || (byte >= 0x7f && byte <= 0x9f)) {
        appendHex(out, text.substr(0, 1));
      } else {
        out += text[0];
      }
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace

void printDetail(const std::string& line) { writeToStandardError(line); }

std::string connectionFailureDetail(std::string_view host, std::string_view reason) {
  return visible(host).append(": ").append(reason);
}

std::string routerLineDetail(std::string_view host, const router::LastLine& line,
                             std::string_view password) {
  std::string detail = visible(host);
  const router::LastLine::Held held = line.held();
  if (held.text.empty()) return detail.append(" neposlal žádný text");
  std::string quoted = withoutPassword(held, password);
  if (quoted.size() > router::LastLine::kMaxKept) {
    quoted.erase(0, quoted.size() - router::LastLine::kMaxKept);
  }
  return detail.append(" naposledy poslal: \"").append(visible(quoted)).append("\"");
}

}  // namespace cmdline
