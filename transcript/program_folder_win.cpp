#include <windows.h>

#include <vector>

#include "transcript/program_folder.h"
#include "ostrel_version.h"
#include "platform/own_path_win.h"
#include "platform/text_win.h"

namespace transcript {

namespace {

// The variable's value; empty when it is not set or cannot be read.
std::wstring environmentFolder(const wchar_t* name) {
  const DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(name, value.data(), n);
  if (got == 0 || got >= n) return {};
  value.resize(got);
  return value;
}

}  // namespace

std::string programFolder() {
  const std::wstring path = platform::ownPath();
  std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return platform::toUtf8(path.substr(0, slash + 1));
}

std::string userDataFolder() {
  std::wstring base = environmentFolder(L"LOCALAPPDATA");
  if (base.empty()) return {};
  if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
  return platform::toUtf8(base) + ostrel::kProgramName + "\\";
}

namespace {

// Backslashes only and one at the end, for comparing folders.
std::wstring asFolder(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  return path.empty() ? path : path + L'\\';
}

bool startsWithIgnoringCase(const std::wstring& path, const std::wstring& start) {
  return path.size() >= start.size() &&
         CompareStringOrdinal(path.data(), static_cast<int>(start.size()), start.data(),
                              static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
}

// Whether this user's rights let them make a file in `folder`, as the
// system would check them (its access list against the process's token).
// True when that cannot be told: writing then shows.
bool userMayAddFiles(const std::wstring& folder) {
  const SECURITY_INFORMATION parts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD size = 0;
  GetFileSecurityW(folder.c_str(), parts, nullptr, 0, &size);
  if (size == 0) return true;
  std::vector<BYTE> descriptor(size);
  if (!GetFileSecurityW(folder.c_str(), parts, descriptor.data(), size, &size)) return true;
  HANDLE process = nullptr, token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process)) return true;
  const bool duplicated = DuplicateToken(process, SecurityImpersonation, &token);
  CloseHandle(process);
  if (!duplicated) return true;
  GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                          FILE_ALL_ACCESS};
  DWORD wanted = FILE_ADD_FILE;
  MapGenericMask(&wanted, &mapping);
  PRIVILEGE_SET privileges{};
  DWORD privilegesSize = sizeof privileges, granted = 0;
  BOOL allowed = TRUE;
  const bool checked = AccessCheck(descriptor.data(), token, wanted, &mapping, &privileges,
                                   &privilegesSize, &granted, &allowed);
  CloseHandle(token);
  return !checked || allowed;
}

}  // namespace

bool isSystemProgramFolder(const std::string& folder) {
  // Below Program Files (an installer's place, which only administrators
  // may write) or the system's own folder.
  const std::wstring path = asFolder(platform::toWide(folder));
  if (path.empty()) return false;
  for (const wchar_t* name :
       {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"SystemRoot"}) {
    const std::wstring shared = asFolder(environmentFolder(name));
    if (!shared.empty() && startsWithIgnoringCase(path, shared)) return true;
  }
  // Elsewhere a folder whose access list does not let this user add a file.
  return !userMayAddFiles(path);
}

}  // namespace transcript
