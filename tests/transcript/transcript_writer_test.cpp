/*
 * Checks where writeTranscript puts a transcript and what it reports back. The tests hand it a
 * pair of scratch folders with a fixed date and time, then compare the returned path and fallback
 * flag with what is really on disk. They go from the plain write, through names already taken, to
 * the second folder standing in for the first, and end with the error thrown when both fail. Since
 * the time is fixed, repeated writes compete for the same name, which is how runs closed in the
 * same second are imitated.
 */
#include "transcript/transcript_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "read_file.h"
#include "scratch_folders.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using transcript::TranscriptFolders;
using transcript::writeTranscript;
using transcript::testing_support::kSep;
using transcript::testing_support::readFile;
using transcript::testing_support::writeFile;

const std::string kDateTime = "21.12.2009 14:05:33";
// The name expected for kDateTime: 14:05:33 turns into 14.05.33, as a colon cannot stand in a
// Windows file name.
const std::string kFileName = "21.12.2009 14.05.33.txt";
// The s suffix keeps the whole literal: built from a plain char pointer, the string would end at
// the NUL, after 9 bytes. The lone \r, lone \n and \xff would expose newline translation or
// re-encoding.
const std::string kBytes = "login: \r\n\0\xff\r\rLF\n\r\n"s;

class TranscriptWriter : public transcript::testing_support::ScratchFolders {};

TEST_F(TranscriptWriter, WritesTheBytesUnchangedToTheProgramFolder) {
  auto written = writeTranscript(kBytes, TranscriptFolders{program_, userData_}, kDateTime);
  EXPECT_EQ(written.path, program_ + kFileName);
  EXPECT_FALSE(written.fallback);
  EXPECT_EQ(readFile(program_ + kFileName), kBytes);
  // The data folder must not even be created while the program folder takes the file.
  EXPECT_FALSE(fs::exists(userData_));
}

// Two windows closed in the same second: each run keeps its own file.
TEST_F(TranscriptWriter, AnotherRunsFileOfTheSameNameStaysAndTheLaterGetsTheNextNumber) {
  // Longer than the later texts, so overwriting, truncating or appending would all show in the
  // comparison below.
  writeFile(program_ + kFileName, std::string(1000, 'o'));
  const TranscriptFolders folders{program_, userData_};
  const auto second = writeTranscript("second"s, folders, kDateTime);
  const auto third = writeTranscript("third"s, folders, kDateTime);
  EXPECT_EQ(readFile(program_ + kFileName), std::string(1000, 'o'));
  EXPECT_EQ(second.path, program_ + "21.12.2009 14.05.33 (2).txt");
  EXPECT_EQ(readFile(second.path), "second");
  EXPECT_EQ(third.path, program_ + "21.12.2009 14.05.33 (3).txt");
  EXPECT_EQ(readFile(third.path), "third");
  EXPECT_FALSE(second.fallback || third.fallback);
  // Only the three transcripts: no temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(program_), fs::directory_iterator()), 3);
}

// A hundred runs of one second each keep their own file: the hundredth
// name is the last tried, then the user's folder takes it.
TEST_F(TranscriptWriter, TheHundredthNameIsTriedBeforeTheUsersFolder) {
  writeFile(program_ + kFileName, "run 1");
  // With the unnumbered file as run 1, this takes 99 names and leaves (100) as the last free one.
  for (int number = 2; number <= 99; ++number)
    writeFile(program_ + "21.12.2009 14.05.33 (" + std::to_string(number) + ").txt", "run");
  const TranscriptFolders folders{program_, userData_};
  const auto hundredth = writeTranscript("run 100"s, folders, kDateTime);
  EXPECT_EQ(hundredth.path, program_ + "21.12.2009 14.05.33 (100).txt");
  EXPECT_FALSE(hundredth.fallback);
  EXPECT_EQ(readFile(hundredth.path), "run 100");

  const auto next = writeTranscript("run 101"s, folders, kDateTime);
  // Numbering starts afresh in the second folder, so run 101 gets the plain name there.
  EXPECT_EQ(next.path, userData_ + kFileName);
  EXPECT_TRUE(next.fallback);
  EXPECT_FALSE(fs::exists(program_ + "21.12.2009 14.05.33 (101).txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator(program_), fs::directory_iterator()), 100);
}

TEST_F(TranscriptWriter, WritesNothingForAnEmptyTranscript) {
  auto written = writeTranscript(""s, TranscriptFolders{program_, userData_}, kDateTime);
  EXPECT_EQ(written.path, "");
  EXPECT_TRUE(fs::is_empty(program_));
  EXPECT_FALSE(fs::exists(userData_));
}

TEST_F(TranscriptWriter, UsDateWithSlashesIsWritable) {
  // Left as they are, the slashes would make 12 and 21 folders in the path.
  auto written =
      writeTranscript(kBytes, TranscriptFolders{program_, userData_}, "12/21/2009 2:05:33 PM");
  EXPECT_EQ(written.path, program_ + "12-21-2009 2.05.33 PM.txt");
  EXPECT_EQ(readFile(written.path), kBytes);
}

TEST_F(TranscriptWriter, FallsBackToTheUserDataFolderWhenTheProgramFolderFails) {
  auto written = writeTranscript(kBytes, TranscriptFolders{unusable_, userData_}, kDateTime);
  EXPECT_TRUE(written.fallback);
  EXPECT_EQ(written.path, userData_ + kFileName);
  EXPECT_EQ(readFile(userData_ + kFileName), kBytes);
}

TEST_F(TranscriptWriter, FallsBackWhenTheProgramFolderIsUnknown) {
  auto written = writeTranscript(kBytes, TranscriptFolders{"", userData_}, kDateTime);
  EXPECT_TRUE(written.fallback);
  EXPECT_EQ(readFile(userData_ + kFileName), kBytes);
}

TEST_F(TranscriptWriter, FailsNamingBothPlacesWhenNeitherCanBeWritten) {
  // A path below a regular file cannot be created even by root, whom permission bits would not
  // stop.
  const std::string otherUnusable = (root_ / "file" / "data").string() + kSep;
  try {
    writeTranscript(kBytes, TranscriptFolders{unusable_, otherUnusable}, kDateTime);
    FAIL() << "no error";
  } catch (const transcript::TranscriptError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("nelze uložit"), std::string::npos) << message;
    EXPECT_NE(message.find(unusable_ + kFileName), std::string::npos) << message;
    EXPECT_NE(message.find(otherUnusable + kFileName), std::string::npos) << message;
  }
  EXPECT_EQ(readFile((root_ / "file").string()), "not a folder");
}

TEST_F(TranscriptWriter, FailsWhenBothFoldersAreUnknown) {
  // An empty folder must not be joined with the name: the result would be a relative path, landing
  // in the working folder.
  EXPECT_THROW(writeTranscript(kBytes, TranscriptFolders{"", ""}, kDateTime),
               transcript::TranscriptError);
}

}  // namespace
