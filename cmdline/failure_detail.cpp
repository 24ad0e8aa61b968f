#include "cmdline/failure_detail.h"

#include <cstdio>

#include "cmdline/standard_error.h"

namespace cmdline {

namespace {

std::string withoutPassword(std::string_view line, std::string_view password) {
  std::string out;
  while (!password.empty()) {
    const std::size_t at = line.find(password);
    if (at == std::string_view::npos) break;
    out.append(line.substr(0, at)).append("***");
    line.remove_prefix(at + password.size());
  }
  return out.append(line);
}

std::string visible(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void printDetail(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

std::string connectionFailureDetail(std::string_view host, std::string_view reason) {
  return std::string(kStandardErrorPrefix).append(visible(host)).append(": ").append(reason);
}

std::string routerLineDetail(std::string_view host, std::string_view line,
                             std::string_view password) {
  std::string detail = std::string(kStandardErrorPrefix).append(visible(host));
  if (line.empty()) return detail.append(" sent no text");
  return detail.append(" sent last: \"")
      .append(visible(withoutPassword(line, password)))
      .append("\"");
}

}  // namespace cmdline
