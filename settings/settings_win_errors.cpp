/*
 * Turns a Win32 error code into message text, falling back to the bare number when
 * platform::systemText gives none.
 */
#include "settings/settings_win_errors.h"

#include "platform/text_win.h"

namespace settings::detail {

std::string systemMessage(DWORD code) {
  std::string text = platform::systemText(code);
  if (text.empty()) return "chyba systému " + std::to_string(code);
  return text;
}

}  // namespace settings::detail
