#pragma once
// Folders the transcript may be written to. Each ends with its separator;
// empty when it cannot be found. Paths are bytes on Linux, UTF-8 on Windows.
#include <string>

namespace transcript {

// The folder of the running executable.
std::string programFolder();

// The user's own data folder for this program, which may not exist yet:
// $XDG_DATA_HOME/Ostrel_CDMA (~/.local/share/Ostrel_CDMA when unset) on
// Linux, %LOCALAPPDATA%\Ostrel_CDMA on Windows.
std::string userDataFolder();

// Whether `folder` is one a user cannot write by design rather than one of
// this program's own: on Linux the folders the system's programs share
// (/usr/bin, /usr/local/bin, ...) and any folder the system says this user
// cannot add a file to (faccessat, effective ids), on Windows Program Files and the
// system's folder (%ProgramFiles%, %ProgramFiles(x86)%, %ProgramW6432%,
// %SystemRoot%) and everything below them, and any folder whose access
// list does not let this user add a file to it.
bool isSystemProgramFolder(const std::string& folder);

}  // namespace transcript
