/*
 * Joins the candidate paths as text alone, without checking that either exists.
 */
#include "app/window_module_places.h"

namespace app {

std::vector<std::filesystem::path> windowModulePlaces(const std::filesystem::path& programFolder,
                                                      std::string_view moduleName,
                                                      std::string_view installedFolder) {
  if (!programFolder.is_absolute()) return {};
  // lexically_normal folds "..": /opt/bin with ../lib/x gives /opt/lib/x/ plus moduleName.
  return {programFolder / moduleName,
          (programFolder / installedFolder / moduleName).lexically_normal()};
}

}  // namespace app
