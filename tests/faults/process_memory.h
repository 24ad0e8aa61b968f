#pragma once
// This process's memory as the kernel counts it, to show that a flood
// does not grow it without bound.
#include <fstream>
#include <string>

namespace faults {

// Sanitizers keep freed memory back for a while: the figures mean nothing there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryFiguresMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMemoryFiguresMeaningful = false;
#else
inline constexpr bool kMemoryFiguresMeaningful = true;
#endif
#else
inline constexpr bool kMemoryFiguresMeaningful = true;
#endif

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when missing.
inline long statusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long value = -1;
  while (status >> name) {
    if (name == field + ":") {
      status >> value;
      return value;
    }
    std::getline(status, name);
  }
  return -1;
}

// Starts the peak (VmHWM) again from the present size.
inline bool resetPeakMemory() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.flush();
  return clearRefs.good();
}

}  // namespace faults
