#pragma once
// A written transcript's bytes, as the tests compare them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace transcript::testing_support {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace transcript::testing_support
