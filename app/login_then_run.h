#pragma once
// The creation sequence's last two steps, the same with a window and
// without: the stored login into the fields, then the unattended run.
#include <functional>
#include <optional>

#include "cmdline/invocation.h"
#include "router/router_control.h"
#include "settings/settings.h"

namespace app {

// The fields' texts for a login never stored.
inline constexpr char kFirstRunHost[] = "192.168.1.1";
inline constexpr char kFirstRunUser[] = "admin";

// Loads the stored login into `window`'s fields (a value never stored leaves
// the field as it is), tells `loaded` which stored values it could not take
// (none when the load went well), then runs an unattended run's steps. An
// error on the way is reported through the window and skips the rest, after
// the values read before a damaged one have been shown. Returns the
// unattended run's exit status (1 after such an error), nothing for the
// window alone.
std::optional<int> loadLoginThenRun(
    const cmdline::Invocation& run, router::RouterWindow& window, router::RouterControl& router,
    const std::function<void(const settings::ValueMarks& unread)>& loaded = {});

}  // namespace app
