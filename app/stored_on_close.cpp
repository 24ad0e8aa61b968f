/*
 * Compares the login as loaded, as the run left it and as shown now to choose what is stored.
 */
#include "app/stored_on_close.h"

namespace app {

std::optional<ShownLogin> loginToStore(const ShownLogin& loaded,
                                       const std::optional<ShownLogin>& afterRun,
                                       const ShownLogin& shown) {
  if (!afterRun) return shown;
  if (shown == *afterRun) return std::nullopt;
  // Loaded "a", left by the run as "b": still "b" stores "a", edited to "c" stores "c".
  const auto pick = [](const QString& now, const QString& atRunEnd, const QString& before) {
    return now != atRunEnd ? now : before;
  };
  return ShownLogin{pick(shown.host, afterRun->host, loaded.host),
                    pick(shown.user, afterRun->user, loaded.user),
                    pick(shown.password, afterRun->password, loaded.password)};
}

}  // namespace app
