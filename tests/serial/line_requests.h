#pragma once
// What the program asks of the modem-control lines of a device: every
// TIOCMBIS, TIOCMBIC and TIOCMSET made in this process (by QSerialPort too)
// is noted on its way to the system. A pseudo-terminal has no DTR or RTS and
// refuses these, so what the line would show cannot be read back from it.
#include <string>
#include <vector>

namespace line_requests {

struct Request {
  unsigned long request;  // TIOCMBIS, TIOCMBIC or TIOCMSET
  int bits;               // TIOCM_DTR, TIOCM_RTS, ...
};

// The requests made so far on descriptors open on `path`, in order.
std::vector<Request> madeOn(const std::string& path);

// The state `bit` (TIOCM_DTR, TIOCM_RTS) was last asked to be in on `path`:
// "active", "inactive", or "never set".
std::string lastAskedState(const std::string& path, int bit);

}  // namespace line_requests
