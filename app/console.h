#pragma once
// The Windows program is a GUI program: started from a console, a batch file
// or a scheduled task it has no console of its own, so what it writes to
// stdout and stderr would be lost. Call this first thing in main(), before
// the QApplication exists: output that was redirected (to a file or a pipe)
// stays where it goes; otherwise stdout and stderr are joined to the console
// of the process that started the program, if it has one, and so is a
// program the console companion handed its console's handles (its lines go
// there in UTF-16, platform/text_output.h). Does nothing on Linux, where the
// program writes to the terminal it was started from.
namespace app {
void attachParentConsole();
}  // namespace app
