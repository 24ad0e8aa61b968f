#include <windows.h>

#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/name_claim.h"
#include "platform/text_win.h"

namespace platform {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, DWORD error) {
  std::string reason = errorText(error);
  throw FileError(what + " " + path + ": " + reason, reason);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Closes the handle and, unless released, removes the temporary file.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target) {
    // CREATE_NEW never opens another's file; a name taken is tried again.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = toWide(target + "." + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(GetTickCount64()) + "-" + std::to_string(counter++) + ".tmp");
      handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle_ != INVALID_HANDLE_VALUE) return;
      if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    fail("Nelze vytvořit soubor v", folderOf(target), GetLastError());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (!kept_) DeleteFileW(path_.c_str());
  }

  // Writes all bytes and flushes them to disk.
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr))
        fail("Nelze zapsat soubor", target_, GetLastError());
      bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(handle_)) fail("Nelze zapsat soubor", target_, GetLastError());
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) fail("Nelze zapsat soubor", target_, GetLastError());
  }

  const std::wstring& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::string target_;
  std::wstring path_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  bool kept_ = false;
};

bool nameTaken(DWORD error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

// Gives the written temporary file the name `target`; without Replace,
// unless anything holds that name already (false then).
bool moveInto(TempFile& temp, const std::string& target, IfExists ifExists) {
  const DWORD flags =
      MOVEFILE_WRITE_THROUGH | (ifExists == IfExists::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (!MoveFileExW(temp.path().c_str(), toWide(target).c_str(), flags)) {
    const DWORD error = GetLastError();
    if (ifExists == IfExists::Keep && nameTaken(error)) return false;
    fail("Nelze uložit soubor", target, error);
  }
  temp.keep();  // it is the target now
  return true;
}

}  // namespace

// Each missing folder along the path is made in turn; one that exists is fine.
void makeFolders(const std::string& folder) {
  std::wstring wide = toWide(folder);
  while (!wide.empty() && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  for (std::size_t at = wide.find_first_of(L"\\/");; at = wide.find_first_of(L"\\/", at + 1)) {
    std::wstring part = wide.substr(0, at);
    if (!part.empty() && part.back() != L':' && !CreateDirectoryW(part.c_str(), nullptr)) {
      DWORD error = GetLastError();
      // Steps on the way may fail harmlessly (a drive root, a server share);
      // the last one tells whether the folder can be had.
      if (at == std::wstring::npos && error != ERROR_ALREADY_EXISTS)
        fail("Nelze vytvořit složku", folder, error);
    }
    if (at == std::wstring::npos) break;
  }
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail("Nelze vytvořit složku", folder, GetLastError());
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
    fail("Nelze vytvořit složku", folder, ERROR_DIRECTORY);
}

namespace detail {

void writeReplacing(const std::string& target, std::string_view bytes) {
  TempFile temp(target);
  temp.write(bytes);
  moveInto(temp, target, IfExists::Replace);
}

NameClaim writeUnnamed(const std::string& first, std::string_view bytes) {
  auto temp = std::make_shared<TempFile>(first);
  temp->write(bytes);
  return [temp](const std::string& name) { return moveInto(*temp, name, IfExists::Keep); };
}

void everyNameTaken(const std::string& first) {
  fail("Nelze uložit soubor", first, ERROR_FILE_EXISTS);
}

}  // namespace detail

}  // namespace platform
