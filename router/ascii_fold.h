#pragma once
// Keywords are compared with only the letters A to Z folded: bytes of other
// code pages stay as they are.
#include <string>
#include <string_view>

namespace router {

inline std::string foldAsciiLetters(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace router
