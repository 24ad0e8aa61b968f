#pragma once
// What the console companion hands on: its own command line without its
// own name, as the system gave it (quotes and all), so the program parses
// exactly what the user typed.
#include <string>
#include <string_view>

namespace companion {

// The command line after its first argument and the blanks that follow it.
// The first argument ends at the first blank outside quotes, the rules the
// system's own parser uses for a program's name (no backslash escapes).
std::wstring commandTail(std::wstring_view commandLine);

// The program beside the companion: `companionPath` with its extension
// replaced by ".exe" (or ".exe" added when it has none).
std::wstring programBeside(std::wstring_view companionPath);

}  // namespace companion
