#pragma once
// What closing the window stores of the login. Without parameters, the
// fields as shown. After an unattended run that left the window open: the
// fields as shown when any was changed in the window since the run, nothing
// at all when none was. A stored value the load could not take (a password
// sealed on another machine, under a key that is away, by a newer version)
// stays as it is stored unless its field was typed into.
#include <QString>
#include <optional>

#include "settings/settings.h"

namespace app {

struct ShownLogin {
  QString host;
  QString user;
  QString password;

  bool operator==(const ShownLogin&) const = default;
};

// The fields as the load left them, and the stored values it could not take.
struct LoginAtLoad {
  ShownLogin shown;
  settings::ValueMarks unread;
};

// `afterRun`: the fields as the unattended run left them; nullopt without
// parameters. nullopt: store nothing; otherwise the fields as `shown` are
// stored, but the values marked stay as they are stored (settings::storeLogin's
// `keepStored`).
std::optional<settings::ValueMarks> valuesKeptOnStore(const LoginAtLoad& loaded,
                                                      const std::optional<ShownLogin>& afterRun,
                                                      const ShownLogin& shown);

}  // namespace app
