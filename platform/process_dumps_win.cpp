#include "platform/process_dumps.h"

namespace platform {

// Windows writes no dump of a user's process unless an administrator set
// one up (Windows Error Reporting's LocalDumps): nothing to change here.
bool keepOutOfMemoryDumps() { return true; }

}  // namespace platform
