#pragma once
// The help text's passages that differ by system: when a run shows no
// window, and where the program keeps what it writes. One file per system
// (usage_platform_unix.cpp, usage_platform_win.cpp); each passage is whole
// lines, ending with a newline.
namespace cmdline {

// When no window is made and the messages go to standard error instead.
const char* usageWithoutWindow();

// Where the login and the window's transcripts are kept.
const char* usagePlaces();

}  // namespace cmdline
