#pragma once
// Text across the Win32 boundary: UTF-8 <-> UTF-16, and the system's text
// for an error code.
#include <string>
#include <string_view>

namespace platform {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// The system's text for a Win32 error code in the user's language, as UTF-8,
// without the line break Windows ends it with; empty when it has none.
std::string systemText(unsigned long code);

// The same to end a message after a colon: "chyba systému <code>" when the
// system has no text for it.
std::string systemMessage(unsigned long code);

// The same without its closing full stop, to stand inside a sentence;
// "chyba <code>" when the system has no text for it.
std::string errorText(unsigned long code);

}  // namespace platform
