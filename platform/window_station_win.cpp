/*
 * Reads the flags of the process's window station and tests them for visibility. The overload
 * without arguments passes the real reading as the probe, so the decision itself stays in one
 * place.
 */
#include <windows.h>

#include "platform/window_station.h"

namespace platform {

bool windowStationVisible(const WindowStationFlagsProbe& probe) {
  const std::optional<unsigned long> flags = probe();
  return !flags || (*flags & WSF_VISIBLE) != 0;
}

bool windowStationVisible() {
  return windowStationVisible([]() -> std::optional<unsigned long> {
    USEROBJECTFLAGS flags{};
    // The handle is the process's own: not to be closed.
    const HWINSTA station = GetProcessWindowStation();
    if (station == nullptr ||
        !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) {
      return std::nullopt;
    }
    return flags.dwFlags;
  });
}

}  // namespace platform
