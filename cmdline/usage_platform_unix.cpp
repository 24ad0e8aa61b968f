/*
 * Supplies the Unix wording of the two help passages that usageText joins into its text.
 */
#include "cmdline/usage_platform.h"

namespace cmdline {

// usageText goes on with "closing that window", so this passage has to end on the window that
// stays open.
const char* usageWithoutWindow() {
  return "When nobody can see a window (neither DISPLAY nor WAYLAND_DISPLAY set;\n"
         "QT_QPA_PLATFORM offscreen or minimal; a display that cannot be opened) no\n"
         "window is made and every message goes to standard error; with a display a\n"
         "failure shows its box and leaves the window open.\n";
}

const char* usagePlaces() {
  return "The window's transcripts go to the program's folder; an installed program\n"
         "(/usr/bin, /usr/local/bin) writes them to $XDG_DATA_HOME/Ostrel_CDMA/\n"
         "(~/.local/share/Ostrel_CDMA/ when unset).\n";
}

}  // namespace cmdline
