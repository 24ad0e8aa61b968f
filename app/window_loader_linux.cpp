// The window's half is a module loaded only now, when a window may be shown:
// a run nobody sees never maps the window toolkit's libraries.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/window_loader.h"
#include "app/window_module_places.h"

namespace app {

namespace {

// OSTREL_WINDOW_MODULE (its file name) and OSTREL_WINDOW_MODULE_FOLDER (the
// installed folder, relative to the program's) come from the build.
constexpr char kModuleName[] = OSTREL_WINDOW_MODULE;
constexpr char kInstalledFolder[] = OSTREL_WINDOW_MODULE_FOLDER;
constexpr char kEntryName[] = "ostrel_window_main";

using WindowMain = int (*)(int, char**);

std::filesystem::path programFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

int cannotShowWindow(const std::string& why) {
  std::fprintf(stderr, "Ostrel_CDMA: the window cannot be shown: %s\n", why.c_str());
  return 1;
}

}  // namespace

int runWindowPart(int argc, char* argv[]) {
  const std::filesystem::path folder = programFolder();
  const std::vector<std::filesystem::path> places =
      windowModulePlaces(folder, kModuleName, kInstalledFolder);
  if (places.empty()) return cannotShowWindow("the program's own folder is unknown");
  for (const std::filesystem::path& candidate : places) {
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) continue;
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return cannotShowWindow(::dlerror());
    void* entry = ::dlsym(module, kEntryName);
    if (entry == nullptr) return cannotShowWindow(candidate.string() + " lacks " + kEntryName);
    WindowMain windowMain = nullptr;
    std::memcpy(&windowMain, &entry, sizeof windowMain);
    return windowMain(argc, argv);
  }
  return cannotShowWindow(std::string(kModuleName) + " is neither in " + folder.string() +
                          " nor in " + places.back().parent_path().string());
}

}  // namespace app
