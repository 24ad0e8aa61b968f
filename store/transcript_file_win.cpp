#include <windows.h>

#include "store/transcript_file.h"
#include "store/transcript_utf16_win.h"
#include "store/transcript_writer.h"

namespace store {

namespace {

[[noreturn]] void fail(DWORD error) { throw TranscriptError(transcript_utf16::errorText(error)); }

}  // namespace

// A transcript cut short by a full disk would pass for the whole one: a
// file that could not be written completely is removed.
void replaceFile(const std::string& path, std::string_view bytes) {
  const std::wstring wide = transcript_utf16::toWide(path);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) fail(GetLastError());
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
      DWORD error = GetLastError();
      CloseHandle(file);
      DeleteFileW(wide.c_str());
      fail(error);
    }
    bytes.remove_prefix(written);
  }
  if (!CloseHandle(file)) {
    DWORD error = GetLastError();
    DeleteFileW(wide.c_str());
    fail(error);
  }
}

// Each missing folder along the path is made in turn; one that exists is fine.
void makeFolders(const std::string& folder) {
  std::wstring wide = transcript_utf16::toWide(folder);
  while (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  for (std::size_t at = wide.find_first_of(L"\\/");; at = wide.find_first_of(L"\\/", at + 1)) {
    std::wstring part = wide.substr(0, at);
    if (!part.empty() && part.back() != L':' && !CreateDirectoryW(part.c_str(), nullptr)) {
      DWORD error = GetLastError();
      // Steps on the way may fail harmlessly (a drive root, a server share);
      // the last one tells whether the folder can be had.
      if (at == std::wstring::npos && error != ERROR_ALREADY_EXISTS) fail(error);
    }
    if (at == std::wstring::npos) break;
  }
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail(GetLastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) fail(ERROR_DIRECTORY);
}

}  // namespace store
