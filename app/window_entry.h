#pragma once
// The window's half of the program: the window toolkit started (a display
// that cannot be opened leaves it on a platform that shows nothing), then
// the window, or an unattended run when nobody could see it after all. On
// Linux it is a module of its own (app/window_loader.h loads it), so that a
// run nobody sees never loads the window toolkit; on Windows it is linked in.
// It keeps its own messages' sink and termination handling: the caller has
// started nothing of Qt's.

// The program's exit status; argc and argv as main() got them.
extern "C" int ostrel_window_main(int argc, char* argv[]);
