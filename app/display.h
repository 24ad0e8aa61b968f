#pragma once
namespace app {
// Whether a window can be shown at all (a scheduler may start us without).
bool hasDisplay();
}  // namespace app
