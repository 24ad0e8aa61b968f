/*
 * Turns a Win32 error code into a message, with "chyba systému <code>" when the system has no
 * text.
 */
#include "store/settings_win_errors.h"

#include "store/transcript_utf16_win.h"

namespace store::detail {

std::string systemMessage(DWORD code) {
  std::string text = transcript_utf16::systemText(code);
  if (text.empty()) return "chyba systému " + std::to_string(code);
  return text;
}

}  // namespace store::detail
