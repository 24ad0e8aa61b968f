/*
 * Supplies the Unix wording of the two help passages as string literals, which live as long as the
 * program and are never freed by the caller.
 */
#include "cmdline/usage_platform.h"

namespace cmdline {

const char* usageWithoutWindow() {
  // Adjacent literals join without a separator, so each needs its own "\n".
  return "Když okno nikdo nevidí (není nastaven DISPLAY ani WAYLAND_DISPLAY;\n"
         "QT_QPA_PLATFORM offscreen nebo minimal; displej, který nejde otevřít),\n"
         "žádné okno nevznikne a každá zpráva jde na standardní chybový výstup;\n"
         "s displejem ukáže chyba své okénko a okno zůstane otevřené.\n";
}

const char* usagePlaces() {
  return "Záznamy z okna se ukládají do složky programu; nainstalovaný program\n"
         "(/usr/bin, /usr/local/bin) je ukládá do $XDG_DATA_HOME/Ostrel_CDMA/\n"
         "(~/.local/share/Ostrel_CDMA/, když není nastaven).\n";
}

}  // namespace cmdline
