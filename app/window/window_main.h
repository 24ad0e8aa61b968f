#pragma once
// The window's half of the main routine: the window toolkit started (a
// display that cannot be opened leaves it on a platform that shows nothing),
// then the window, or the unattended run without one when nobody could see
// it after all. main() comes here only once it has decided that a window
// may show.
#include "cmdline/invocation.h"

namespace app {

// The program's exit status. `programPath` is main()'s argv[0]: the toolkit
// is given nothing else, as every parameter is the program's own.
int runWithWindow(char* programPath, const cmdline::Invocation& run);

}  // namespace app
