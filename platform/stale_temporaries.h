#pragma once
// Temporary files that a killed writer left behind (Linux). writeFile and
// writeNewFile write beside the target under `target.XXXXXX` and hold a lock
// on it until it has its name or is removed; SIGKILL or a power cut leaves
// it for good.
#include <string>
#include <string_view>

namespace platform {

// Removes from `folder` the temporary files of targets whose names end in
// `suffix` (".txt": `….txt.XXXXXX`) that are regular files of this user's,
// mode 0600 as the writer made them, and that no process holds: another run writing its own stays, and so does
// anything of another user's, a link or a folder. Returns how many went.
// Never throws: a file that cannot be judged stays.
int removeStaleTemporaries(const std::string& folder, std::string_view suffix);

}  // namespace platform
