// The ANSI code page: what the registry's narrow strings, and so the stored
// login, are in, and what the window showed and sent before this rule.
#include <windows.h>

#include "platform/sent_text.h"

namespace platform {

std::optional<std::string> sentBytesOf(std::u16string_view text) {
  if (text.empty()) return std::string();
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const UINT codePage = GetACP();
  // UTF-8 as the system's code page (a Windows option) carries every
  // character but lone surrogates; any other takes no best-fit look-alike
  // and says when it had to put in its default character.
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  BOOL* usedDefault = utf8 ? nullptr : &defaulted;
  const int n =
      WideCharToMultiByte(codePage, flags, wide, length, nullptr, 0, nullptr, usedDefault);
  if (n <= 0 || defaulted) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, wide, length, bytes.data(), n, nullptr, usedDefault);
  if (defaulted) return std::nullopt;
  // What comes back must be the very text: no code page may map two
  // characters to one byte unnoticed.
  std::wstring back(text.size(), L'\0');
  const int m =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), n, back.data(), length);
  if (m != length || back.compare(0, back.size(), wide, text.size()) != 0) return std::nullopt;
  return bytes;
}

std::string sentBytesEncoding() {
  const UINT codePage = GetACP();
  if (codePage == CP_UTF8) return "UTF-8";
  return "kódová stránka " + std::to_string(codePage);
}

}  // namespace platform
