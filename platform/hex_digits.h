#pragma once
// Bytes as hexadecimal digits: two lowercase digits a byte, the high half
// first. The one alphabet for what the program writes in hex and reads back.
#include <string>

namespace platform {

inline void appendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0f];
}

// A digit's value, or -1 for a character that is no digit of appendHexByte's.
inline int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace platform
