#pragma once
// The window's half of the main routine: the window toolkit started (a
// display that cannot be opened leaves it on a platform that shows nothing),
// then the window, or an unattended run when nobody could see it after all.
// main() comes here only once it has decided that a window may show.
#include <string>
#include <vector>

namespace app {

// The program's exit status; argc and argv as main() got them, the
// parameters as app/parameters.h took them.
int runWithWindow(int argc, char* argv[], const std::vector<std::string>& parameters);

}  // namespace app
