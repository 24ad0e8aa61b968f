/*
 * Works on strings alone: one function cuts the program's name off a command line, the other
 * derives the path of the .exe to start.
 */
#include "companion/command_tail.h"

namespace companion {

namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

// For "C:\a b\x.com" in quotes followed by pripoj, the blank inside the quotes is passed over and
// "pripoj" is returned. Without parameters, or with a quote left open, the result is empty.
std::wstring commandTail(std::wstring_view commandLine) {
  std::size_t i = 0;
  bool quoted = false;
  for (; i < commandLine.size(); ++i) {
    const wchar_t c = commandLine[i];
    if (c == L'"') {
      quoted = !quoted;
    } else if (!quoted && blank(c)) {
      break;
    }
  }
  while (i < commandLine.size() && blank(commandLine[i])) ++i;
  return std::wstring(commandLine.substr(i));
}

std::wstring programBeside(std::wstring_view companionPath) {
  const std::size_t folderEnd = companionPath.find_last_of(L"\\/");
  const std::size_t nameStart = folderEnd == std::wstring_view::npos ? 0 : folderEnd + 1;
  const std::size_t dot = companionPath.rfind(L'.');
  // A dot before the file name belongs to a folder: "C:\v1.2\run" becomes "C:\v1.2\run.exe".
  const std::size_t stemEnd =
      dot == std::wstring_view::npos || dot < nameStart ? companionPath.size() : dot;
  return std::wstring(companionPath.substr(0, stemEnd)) + L".exe";
}

}  // namespace companion
