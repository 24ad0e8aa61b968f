#pragma once
// Hands the run over to the window's half (app/window_entry.h). One file per
// system: window_loader_linux.cpp loads the module, beside the program
// first, then from the program's private library folder; window_loader_win.cpp
// calls the linked-in entry.
namespace app {

// The window half's exit status; status 1 with one line on standard error
// when it cannot be loaded.
int runWindowPart(int argc, char* argv[]);

}  // namespace app
