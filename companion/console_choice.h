#pragma once
// Set by the console companion (Ostrel_CDMA.com) for a run with
// parameters: the user typed the command at a console and reads its lines
// there, so the program reports as a run nobody sees does.
namespace companion {
inline constexpr wchar_t kConsoleChosenVariable[] = L"OSTREL_CDMA_CONSOLE";
}  // namespace companion
