/*
 * Supplies the Windows wording of the two help passages that usageText joins into its text.
 */
#include "cmdline/usage_platform.h"

namespace cmdline {

// Ends on the window left open, because the next sentence in usageText speaks of "that window".
const char* usageWithoutWindow() {
  return "Typed at a command prompt, \"Ostrel_CDMA\" runs Ostrel_CDMA.com beside the\n"
         "program: it waits for the program, shows its output on the console and\n"
         "returns its exit status (%ERRORLEVEL%). Such a run with parameters, and a\n"
         "Task Scheduler task that runs whether the user is logged on or not (no\n"
         "desktop anybody sees), make no window and write every message to standard\n"
         "error; otherwise a failure shows its box and leaves the window open.\n";
}

// usageText only joins strings and formats nothing, so the percent signs stand single.
const char* usagePlaces() {
  return "The login is kept in the registry, HKEY_CURRENT_USER\\Software\\Ostrel_CDMA\n"
         "(the password encrypted for this user on this PC). The window's transcripts\n"
         "go to the program's folder; a program in a folder the user cannot write\n"
         "(Program Files) writes them to %LOCALAPPDATA%\\Ostrel_CDMA\\.\n";
}

}  // namespace cmdline
