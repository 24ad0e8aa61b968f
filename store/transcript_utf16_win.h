#pragma once
// UTF-8 <-> UTF-16 for the transcript's Windows calls.
#include <string>
#include <string_view>

namespace store::transcript_utf16 {

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);

// The system's text for a Win32 error code in the user's language, as UTF-8,
// without the line break Windows ends it with; empty when it has none.
std::string systemText(unsigned long code);

// The same without its closing full stop, to stand inside a sentence;
// "chyba <code>" when the system has no text for it.
std::string errorText(unsigned long code);

}  // namespace store::transcript_utf16
