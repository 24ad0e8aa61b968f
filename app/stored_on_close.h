#pragma once
// What closing the window stores of the login. Without parameters, the
// fields as shown. After an unattended run that left the window open,
// nothing given on the command line: each field only if it was changed in
// the window since the run (the others keep what was loaded), and nothing
// at all when no field was changed.
#include <QString>
#include <optional>

namespace app {

struct ShownLogin {
  QString host;
  QString user;
  QString password;

  bool operator==(const ShownLogin&) const = default;
};

// `afterRun`: the fields as the unattended run left them; nullopt without
// parameters. nullopt: store nothing.
std::optional<ShownLogin> loginToStore(const ShownLogin& loaded,
                                       const std::optional<ShownLogin>& afterRun,
                                       const ShownLogin& shown);

}  // namespace app
