#pragma once
// Process-wide flags of router control, touched only on the UI thread.
namespace router {

// Set by an action after it has sent its commands; cleared by a prompt.
inline bool promptPending = false;

// Set once the modem's serial port has been opened and given the echo-off
// command; from then on the router actions only beep.
inline bool serialUsed = false;

}  // namespace router
