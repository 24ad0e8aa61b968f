#include "app/window/stored_on_close.h"

namespace app {

std::optional<settings::ValueMarks> valuesKeptOnStore(const LoginAtLoad& loaded,
                                                      const std::optional<ShownLogin>& afterRun,
                                                      const ShownLogin& shown) {
  if (afterRun && shown == *afterRun) return std::nullopt;
  const auto untyped = [](bool unread, const QString& now, const QString& atLoad) {
    return unread && now == atLoad;
  };
  const settings::ValueMarks keep{
      untyped(loaded.unread.host, shown.host, loaded.shown.host),
      untyped(loaded.unread.user, shown.user, loaded.shown.user),
      untyped(loaded.unread.password, shown.password, loaded.shown.password)};
  // A store that could not be read at all, and nothing typed: it stays whole.
  if (keep == settings::kAllValues) return std::nullopt;
  return keep;
}

}  // namespace app
