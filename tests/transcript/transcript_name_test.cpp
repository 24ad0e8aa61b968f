#include "transcript/transcript_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using transcript::transcriptFileName;

std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

struct NameCase {
  const char* name;
  std::string folder;
  std::string dateTime;
  std::string expected;
  int number = 1;  // the run's place among those closed in the same second
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TranscriptFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(TranscriptFileName, Builds) {
  EXPECT_EQ(transcriptFileName(GetParam().folder, GetParam().dateTime, GetParam().number),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TranscriptFileName,
    ::testing::Values(
        NameCase{"TimeColonsBecomeDots", "/opt/ostrel/", "21.12.2009 14:05:33",
                 "/opt/ostrel/21.12.2009 14.05.33.txt"},
        NameCase{"DriveColonKept", "C:\\Ostrel\\", "21.12.2009 14:05:33",
                 "C:\\Ostrel\\21.12.2009 14.05.33.txt"},
        NameCase{"UsSlashesBecomeDashes", "C:\\Ostrel\\", "12/21/2009 2:05:33 PM",
                 "C:\\Ostrel\\12-21-2009 2.05.33 PM.txt"},
        NameCase{"EveryUnwritableCharacterInDateTime", "/o/", "a\\b*c?d\"e<f>g|h\ti\x01j",
                 "/o/a-b-c-d-e-f-g-h-i-j.txt"},
        NameCase{"FolderTakenAsItIs", "/home/a:b/c*d/", "1:2", "/home/a:b/c*d/1.2.txt"},
        NameCase{"LongPathPrefixKept", "\\\\?\\C:\\Ostrel\\", "21.12.2009",
                 "\\\\?\\C:\\Ostrel\\21.12.2009.txt"},
        NameCase{"Utf8DateTimeKept", "/o/", "2009. 12. 21. 오후 2:05:33",
                 "/o/2009. 12. 21. 오후 2.05.33.txt"},
        // The folder is never cut, however long: the file stays in it.
        NameCase{"FolderOf255CharactersKeptWhole", "/" + repeat("a", 253) + "/",
                 "21.12.2009 14:05:33", "/" + repeat("a", 253) + "/21.12.2009 14.05.33.txt"},
        NameCase{"LongFolderOfMultibyteLettersKeptWhole", "/" + repeat("ž", 300) + "/",
                 "21.12.2009", "/" + repeat("ž", 300) + "/21.12.2009.txt"},
        // Only the name is held to 255 bytes, with its ".txt"...
        NameCase{"NameOfExactly255BytesNotCut", "/o/", repeat("x", 251),
                 "/o/" + repeat("x", 251) + ".txt"},
        NameCase{"LongerNameCutKeepingTheEnding", "/o/", repeat("x", 300),
                 "/o/" + repeat("x", 251) + ".txt"},
        // ...counted in bytes, and cut between characters, never inside one.
        NameCase{"NameCutBetweenMultibyteCharacters", "/o/", repeat("ř", 200),
                 "/o/" + repeat("ř", 125) + ".txt"},
        NameCase{"LaterRunOfTheSameSecondNumbered", "/o/", "21.12.2009 14:05:33",
                 "/o/21.12.2009 14.05.33 (2).txt", 2},
        // The cut makes room for the number, which alone tells the runs apart.
        NameCase{"NumberKeptWhenTheNameIsCut", "/" + repeat("a", 238) + "/", repeat("x", 300),
                 "/" + repeat("a", 238) + "/" + repeat("x", 246) + " (12).txt", 12},
        NameCase{"HundredthNumberKeptWhenTheNameIsCut", "/o/", repeat("x", 300),
                 "/o/" + repeat("x", 245) + " (100).txt", 100}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
