#include "platform/process_dumps.h"

#include <sys/prctl.h>

namespace platform {

bool keepOutOfMemoryDumps() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace platform
