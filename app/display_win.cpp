#include "app/display.h"

namespace app {

// A Windows session always has a desktop to show the window on.
bool hasDisplay() { return true; }

}  // namespace app
