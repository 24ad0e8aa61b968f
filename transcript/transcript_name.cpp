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

// The longest prefix of `s` of at most `limit` bytes that does not end inside
// a UTF-8 sequence.
std::size_t prefixOfBytes(std::string_view s, std::size_t limit) {
  if (s.size() <= limit) return s.size();
  std::size_t end = limit;
  while (end > 0 && continuesCodePoint(s[end])) --end;
  return end;
}

}  // namespace

// The colon rule is kept to the date and time text rather than applied to
// the whole name from its fourth character: a folder is used as it is, so a
// Linux folder holding ":" or a Windows "\\?\C:\" path still names the real
// folder. For ordinary folders the result is the same. Only the file's own
// name is held to the limit: a cut in the folder would put the file in
// another one.
std::string transcriptFileName(std::string_view folder, std::string_view dateTime, int number) {
  std::string stem;
  for (char c : dateTime) stem += writable(c);
  std::string ending = number > 1 ? " (" + std::to_string(number) + ")" : std::string();
  ending += ".txt";
  stem.resize(prefixOfBytes(stem, kTranscriptNameLimit - ending.size()));
  return std::string(folder) + stem + ending;
}

}  // namespace transcript
