// The program's lines in a file or a pipe (a log, a scheduled run's output):
// UTF-8 whatever the system's code page, a byte that is no UTF-8 made U+FFFD.
// On a console they are UTF-16; that is checked on the program under Wine's
// console (tests/wine_program, the console case).
#include "platform/text_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace std::string_literals;

namespace platform {
namespace {

// What writeText(Stream::Error, text) puts in a file that stands in for
// standard error meanwhile.
std::string writtenToAFile(std::string_view text) {
  char folder[MAX_PATH];
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "ost", 0, path);
  std::fflush(stderr);
  const int saved = _dup(_fileno(stderr));
  const int file = _open(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
  _dup2(file, _fileno(stderr));
  _close(file);
  writeText(Stream::Error, text);
  std::fflush(stderr);
  _dup2(saved, _fileno(stderr));
  _close(saved);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  DeleteFileA(path);
  return bytes;
}

TEST(TextOutputToAFile, IsUtf8AsGiven) {
  EXPECT_EQ(writtenToAFile("Ostrel_CDMA: Router ukon\xc4\x8dil spojen\xc3\xad. \xc5\xbe\xd0\xb6"),
            "Ostrel_CDMA: Router ukon\xc4\x8dil spojen\xc3\xad. \xc5\xbe\xd0\xb6");
}

// A router's line in a code page of its own, a cut or overlong sequence:
// each byte that starts no UTF-8 sequence is one U+FFFD, and the text after
// it stays.
TEST(TextOutputToAFile, EachNonUtf8ByteBecomesOneReplacementCharacter) {
  const std::string kReplacement = "\xef\xbf\xbd";
  EXPECT_EQ(writtenToAFile("a\xe8"
                           "b"),
            "a"s + kReplacement + "b");                                       // "č" in 1250
  EXPECT_EQ(writtenToAFile("\xc5"), kReplacement);                            // cut at the end
  EXPECT_EQ(writtenToAFile("\xc0\xaf!"), kReplacement + kReplacement + "!");  // overlong "/"
  EXPECT_EQ(writtenToAFile("\xed\xa0\x80"),
            kReplacement + kReplacement + kReplacement);  // a surrogate
}

TEST(TextOutputToAFile, HasNoByteOrderMark) { EXPECT_EQ(writtenToAFile("x"), "x"); }

}  // namespace
}  // namespace platform
