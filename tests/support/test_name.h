#pragma once
// A table case's description as GoogleTest takes it for a name: letters and
// digits, '_' for the rest.
#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string testName(std::string_view description) {
  std::string name;
  for (const char c : description) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace testing_support
