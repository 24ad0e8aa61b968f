#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/text_output.h"
#include "platform/utf8_sequence.h"

namespace platform {

namespace {

// Every byte that starts no UTF-8 sequence as U+FFFD, each on its own (the
// system's decoders differ in what they swallow after one).
std::string wholeUtf8(std::string_view text) {
  std::string whole;
  whole.reserve(text.size());
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = platform::utf8SequenceAt(text, code);
    if (length == 0) {
      whole += "\xef\xbf\xbd";
      text.remove_prefix(1);
    } else {
      whole.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return whole;
}

std::wstring wideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), n);
  return wide;
}

// The handle behind the C stream: the one it was handed, or the console
// that app::attachParentConsole opened for it.
HANDLE handleOf(std::FILE* file) {
  const int fd = _fileno(file);
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// False when the console took nothing, so the text can go the other way
// whole.
bool writeConsole(HANDLE console, std::wstring_view wide) {
  for (bool first = true; !wide.empty(); first = false) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size(), 8192));
    if (!WriteConsoleW(console, wide.data(), chunk, &written, nullptr) || written == 0)
      return !first;
    wide.remove_prefix(written);
  }
  return true;
}

}  // namespace

void writeText(Stream stream, std::string_view utf8) {
  std::FILE* file = stream == Stream::Output ? stdout : stderr;
  std::fflush(file);  // what went through the stream before comes first
  const std::string whole = wholeUtf8(utf8);
  const std::wstring wide = wideOf(whole);
  const HANDLE handle = handleOf(file);
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) &&
      writeConsole(handle, wide)) {
    return;
  }
  // The same text through the C stream (in text mode: LF as CR LF).
  std::fwrite(whole.data(), 1, whole.size(), file);
  std::fflush(file);
}

}  // namespace platform
