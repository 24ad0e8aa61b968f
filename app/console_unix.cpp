#include "app/console.h"

void attachParentConsole() {}
