#include "transcript/transcript_name.h"

namespace transcript {

namespace {

char writable(char c) {
  switch (c) {
    case ':':
      return '.';  // keeps 14:05:33 readable as 14.05.33
    case '\\':
    case '/':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return '-';
    default:
      return static_cast<unsigned char>(c) < 0x20 ? '-' : c;
  }
}

bool continuesCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the first `limit` code points of `s`: continuation bytes go
// with the code point they follow, so the cut never splits a UTF-8 sequence.
std::size_t prefixOfCodePoints(std::string_view s, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!continuesCodePoint(s[i]) && count++ == limit) return i;
  }
  return s.size();
}

}  // namespace

// The colon rule is kept to the date and time text rather than applied to
// the whole name from its fourth character: a folder is used as it is, so a
// Linux folder holding ":" or a Windows "\\?\C:\" path still names the real
// folder. For ordinary folders the result is the same.
std::string transcriptFileName(std::string_view folder, std::string_view dateTime, int number) {
  std::string name(folder);
  for (char c : dateTime) name += writable(c);
  if (number > 1) {
    const std::string mark = " (" + std::to_string(number) + ")";
    name.resize(prefixOfCodePoints(name, kTranscriptNameLimit - mark.size()));
    name += mark;
  }
  name += ".txt";
  name.resize(prefixOfCodePoints(name, kTranscriptNameLimit));
  return name;
}

}  // namespace transcript
