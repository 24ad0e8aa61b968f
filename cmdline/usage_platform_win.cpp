/*
 * Supplies the Windows wording of the two help passages as string literals that callers may keep
 * but must not free or change.
 */
#include "cmdline/usage_platform.h"

namespace cmdline {

const char* usageWithoutWindow() {
  // The percent signs are plain text: passed as a printf format, "%ERRORLEVEL%" would be read as a
  // conversion.
  return "Zadáno do příkazového řádku, \"Ostrel_CDMA\" spustí Ostrel_CDMA.com vedle\n"
         "programu: ten na program počká, ukáže jeho výstup v konzoli a vrátí jeho\n"
         "návratový kód (%ERRORLEVEL%). Takové spuštění s parametry a úloha Plánovače\n"
         "úloh, která běží bez ohledu na přihlášení uživatele (plocha, kterou nikdo\n"
         "nevidí), nevytvoří okno a každou zprávu píšou na standardní chybový výstup;\n"
         "jinak ukáže chyba své okénko a okno zůstane otevřené.\n";
}

const char* usagePlaces() {
  // Each doubled backslash prints as one, including the one before the closing full stop.
  return "Přihlášení je uloženo v registru, HKEY_CURRENT_USER\\Software\\Ostrel_CDMA\n"
         "(heslo zašifrované pro tohoto uživatele na tomto PC). Záznamy z okna se\n"
         "ukládají do složky programu; program ve složce, kam uživatel nesmí psát\n"
         "(Program Files), je ukládá do %LOCALAPPDATA%\\Ostrel_CDMA\\.\n";
}

}  // namespace cmdline
