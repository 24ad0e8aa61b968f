#pragma once
// Keywords and names are compared with only the letters A to Z folded: bytes
// of other code pages stay as they are.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline char foldAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Appends `text` to `to`, folded.
inline void appendFolded(std::string& to, std::string_view text) {
  const std::size_t from = to.size();
  to.append(text);
  for (std::size_t at = from; at < to.size(); ++at) to[at] = foldAsciiLetter(to[at]);
}

inline std::string foldAsciiLetters(std::string_view text) {
  std::string folded;
  appendFolded(folded, text);
  return folded;
}

}  // namespace platform
