// One static executable on Windows: the window's half is linked in.
#include "app/window_entry.h"
#include "app/window_loader.h"

namespace app {

int runWindowPart(int argc, char* argv[]) { return ostrel_window_main(argc, argv); }

}  // namespace app
