#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string_view>

#include "app/parameters.h"
#include "platform/sent_text.h"
#include "platform/text_win.h"

namespace app {

namespace {

// Named by its place and, when it has one, its key (the part before ".",
// "=" or ":"), never by its value: it may be a password.
std::string refusal(std::size_t place, std::wstring_view parameter) {
  std::string line = "parametr " + std::to_string(place);
  const std::wstring_view key = parameter.substr(0, parameter.find_first_of(L".=:"));
  bool plainKey = !key.empty() && key.size() < parameter.size();
  for (const wchar_t c : key) {
    plainKey = plainKey && ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'));
  }
  if (plainKey) line += " (" + platform::toUtf8(key) + ")";
  return line + " obsahuje znak, který kódování systému (" + platform::sentBytesEncoding() +
         ") nezná: router by dostal jiné bajty, než byly zadány; nic se nespustilo";
}

}  // namespace

ProgramParameters programParameters(int, char*[]) {
  ProgramParameters parameters;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    parameters.refused = "příkazový řádek nelze přečíst: " + platform::errorText(GetLastError());
    return parameters;
  }
  for (int i = 1; i < count; ++i) {
    const std::wstring_view parameter(wide[i]);
    const std::optional<std::string> bytes = platform::sentBytesOf(
        std::u16string_view(reinterpret_cast<const char16_t*>(parameter.data()), parameter.size()));
    if (!bytes) {
      parameters = {{}, {}, refusal(static_cast<std::size_t>(i), parameter)};
      break;
    }
    parameters.sent.push_back(*bytes);
    parameters.text.push_back(platform::toUtf8(parameter));
  }
  LocalFree(wide);
  return parameters;
}

}  // namespace app
