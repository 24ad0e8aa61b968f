#pragma once
// The process's memory holds the password in clear while a login is loaded
// or typed: it is kept out of core dumps and from other processes of the
// user (ptrace, /proc/PID/mem), as ssh-agent does.

namespace platform {

// Called first thing in main. On Linux the process becomes non-dumpable
// (PR_SET_DUMPABLE 0); on Windows nothing (no dumps unless asked for by an
// administrator's settings). Returns false when the system refused.
bool keepOutOfMemoryDumps();

}  // namespace platform
