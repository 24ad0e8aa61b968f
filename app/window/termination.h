#pragma once
// The program told to end from outside while its window is open: on Linux
// SIGTERM, SIGHUP or SIGINT (a logout, a shutdown, `kill`, Ctrl+C in the
// terminal), on Windows the end of the session. Without this the typed
// login and the transcript would be lost.
#include <chrono>
#include <functional>

namespace app {

// Longest the close sequence may take once the program is told to end;
// then the event loop ends anyway. A box of the close sequence that nobody
// answers (no one is at a logging-out desktop) is left at this bound.
inline constexpr std::chrono::milliseconds kEndBound{5000};

// From now on, being told to end runs `closeSequence` once and then ends
// the application's event loop: with 128 + the signal's number on Linux
// (a second signal ends the program at once, and SIGALRM at twice the
// bound one stuck outside its event loop), 0 on Windows. Call once, after
// the QApplication exists.
void endOnTermination(std::function<void()> closeSequence);

}  // namespace app
