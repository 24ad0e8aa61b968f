#pragma once
// The program's parameters as the system hands them over. On Linux they are
// argv's bytes, unchanged: a password need not be valid text. On Windows the
// command line is UTF-16 (GetCommandLineW); main()'s argv would have it in the
// ANSI code page with "?" or a look-alike for what that lacks, so a password
// would reach the router changed without a word. There each parameter
// becomes its bytes by the rule the window's typed text follows
// (platform/sent_text.h), or the run is refused.
#include <string>
#include <vector>

namespace app {

struct ProgramParameters {
  std::vector<std::string> sent;  // each as the router is sent it
  std::vector<std::string> text;  // the same as UTF-8, for the program's own lines
  // A line for standard error when the rule cannot carry a parameter: then
  // nothing may run (status 1), and `sent` and `text` are empty.
  std::string refused;
};

// argc and argv as main() got them.
ProgramParameters programParameters(int argc, char* argv[]);

}  // namespace app
