#pragma once
// The one rule that turns text (typed into the window's fields, or given as
// a parameter on Windows, where parameters come as UTF-16) into the bytes the
// router is sent and the registry keeps: on Windows the system's ANSI code
// page, as the registry's and the window's other strings are; elsewhere
// UTF-8. A character the rule cannot carry is never replaced by "?" or a
// look-alike ("ř" by "r"), which would make the router refuse a login for no
// reason anyone could see: the text is refused instead.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The bytes for `text`, nothing when a character of it has no form in the
// rule's encoding (or is half of a surrogate pair).
std::optional<std::string> sentBytesOf(std::u16string_view text);

// The rule's encoding as the program's messages name it, in Czech (UTF-8):
// "kódová stránka 1250", "UTF-8".
std::string sentBytesEncoding();

}  // namespace platform
