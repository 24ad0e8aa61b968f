#pragma once
// A fresh temporary folder per test with a program folder that can be
// written, a user data folder that does not exist yet, and a folder that
// can be neither made nor written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace transcript::testing_support {

inline const std::string kSep(1, static_cast<char>(std::filesystem::path::preferred_separator));

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

class ScratchFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    root_ =
        std::filesystem::temp_directory_path() / ("ostrel_transcript_" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "prog");
    program_ = (root_ / "prog").string() + kSep;
    userData_ = (root_ / "data" / "Ostrel_CDMA").string() + kSep;
    writeFile((root_ / "file").string(), "not a folder");
    // Below a regular file: no folder can be there, even for root.
    unusable_ = (root_ / "file" / "sub").string() + kSep;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::filesystem::path root_;
  std::string program_, userData_, unusable_;
};

}  // namespace transcript::testing_support
