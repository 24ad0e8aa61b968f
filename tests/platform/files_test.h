#pragma once
// A fresh folder per test for the file writer's tests, and its contents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace platform::testing_support {

class WriterFolder : public ::testing::Test {
 public:
  void SetUp() override {
    std::random_device random;
    root_ = std::filesystem::temp_directory_path() /
            ("ostrel_platform_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::string path(const char* name) const { return (root_ / name).string(); }

  // Every entry of the folder, so a temporary file left behind shows.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(root_))
      found.insert(entry.path().filename().string());
    return found;
  }

  static std::string read(const std::string& file) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream(std::filesystem::path(file), std::ios::binary) << bytes;
  }

  std::filesystem::path root_;
};

}  // namespace platform::testing_support
