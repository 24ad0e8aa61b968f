// A program folder whose path alone is longer than a file name may be
// (Windows' own path limit stops such a folder before the program does).
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "read_file.h"
#include "transcript/transcript_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using transcript::testing_support::readFile;

TEST(TranscriptInALongFolder, LandsInTheFolderWithItsWholeName) {
  std::string pattern = (fs::temp_directory_path() / "ostrel-long-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::path deep = root;
  for (const char letter : {'a', 'b', 'c'}) deep /= std::string(100, letter);
  fs::create_directories(deep);
  const std::string program = deep.string() + "/";
  ASSERT_GT(program.size(), 300u);

  const transcript::TranscriptFolders folders{program, (root / "data").string() + "/"};
  const auto first = transcript::writeTranscript("first"s, folders, "21.12.2009 14:05:33");
  const auto second = transcript::writeTranscript("second"s, folders, "21.12.2009 14:05:33");
  EXPECT_EQ(first.path, program + "21.12.2009 14.05.33.txt");
  EXPECT_EQ(second.path, program + "21.12.2009 14.05.33 (2).txt");
  EXPECT_FALSE(first.fallback || second.fallback);
  EXPECT_EQ(readFile(first.path), "first");
  EXPECT_EQ(readFile(second.path), "second");
  // Nothing beside the folder, one level up.
  EXPECT_EQ(std::distance(fs::directory_iterator(deep.parent_path()), fs::directory_iterator()), 1);
  fs::remove_all(root);
}

}  // namespace
