#include "app/window/dpi_awareness.h"

namespace app {

void chooseDpiAwareness() {}

}  // namespace app
