/*
 * Writes the bytes to a temporary file first, then either renames it over the target or gives it a
 * name nothing holds yet.
 */
#include "platform/files.h"
#include "platform/name_claim.h"

namespace platform {

bool writeFile(const std::string& target, std::string_view bytes, IfExists ifExists) {
  if (ifExists == IfExists::Keep) return detail::writeUnnamed(target, bytes)(target);
  detail::writeReplacing(target, bytes);
  return true;
}

std::string writeNewFile(const std::function<std::string(int)>& nameFor, std::string_view bytes,
                         int attempts) {
  const std::string first = nameFor(1);
  // The bytes are written once; each try in the loop only claims another name for them.
  const detail::NameClaim claim = detail::writeUnnamed(first, bytes);
  for (int number = 1; number <= attempts; ++number) {
    const std::string name = number == 1 ? first : nameFor(number);
    if (claim(name)) return name;
  }
  detail::everyNameTaken(first);
}

}  // namespace platform
