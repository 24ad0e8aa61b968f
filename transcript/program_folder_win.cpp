#include <windows.h>

#include "transcript/program_folder.h"
#include "platform/text_win.h"

namespace transcript {

std::string programFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);  // the name was cut: try a larger buffer
  }
  std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return platform::toUtf8(path.substr(0, slash + 1));
}

std::string userDataFolder() {
  DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (n == 0) return {};
  std::wstring base(n, L'\0');
  n = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), n);
  if (n == 0 || n >= base.size()) return {};
  base.resize(n);
  if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
  return platform::toUtf8(base + L"Ostrel_CDMA\\");
}

bool isSystemProgramFolder(const std::string&) { return false; }

}  // namespace transcript
