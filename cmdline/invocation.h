#pragma once
// What the program is asked to do, decided from its parameters alone,
// before any window or router is touched.
#include <string>
#include <vector>

namespace cmdline {

enum class Request {
  Window,   // no parameters
  Help,     // "--help", "-h" or "/?" as the only parameter
  Version,  // "--version" as the only parameter
  Run,      // an unattended run; help and version switches among others are ignored
};

Request requestOf(const std::vector<std::string>& parameters);

// "Ostrel_CDMA <version>" and a line feed.
std::string versionText();

// One line for standard error for each parameter that sets no field and asks
// for no action, in their order: in a crontab a typo must not pass for a run
// done. No line shows what may be a mistyped password: a parameter with a
// ".", "=" or ":" is named by its key alone ("--heslo=x" by "heslo"), and a
// word after an unknown switch ("--heslo x") not at all. Control characters
// show as "?".
// A known key written with "=" or ":" is told how it is written ("heslo.…").
// UTF-8.
std::vector<std::string> ignoredParameterLines(const std::vector<std::string>& parameters);

// The one line after them that says where the usage is. UTF-8.
std::string usageHintLine();

}  // namespace cmdline
