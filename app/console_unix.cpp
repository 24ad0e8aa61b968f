#include "app/console.h"

namespace app {

void attachParentConsole() {}

}  // namespace app
