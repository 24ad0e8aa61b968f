#pragma once
// What the program is asked to do, decided from its parameters alone,
// before any window or router is touched.
#include <string>
#include <vector>

#include "cmdline/split_param.h"

namespace cmdline {

enum class Request {
  Window,   // no parameters
  Help,     // "--help", "-h" or "/?" as the only parameter
  Version,  // "--version" as the only parameter
  Run,      // an unattended run; help and version switches among others are ignored
};

Request requestOf(const std::vector<std::string>& parameters);

// The run as main() decides it, once: the window, the windowless run and
// the login step take this, never the parameters again.
struct Invocation {
  Request request = Request::Window;
  std::vector<Step> steps;                // what an unattended run does, in order
  std::vector<std::string> ignoredLines;  // an unattended run's, for standard error

  // Parameters were given: the run's status is the program's, and nobody
  // may be asked anything.
  bool unattended() const { return request == Request::Run; }
};

// `sent`: each parameter as the router is sent it; `shown`: the same as
// UTF-8, for the program's own lines.
Invocation invocationOf(const std::vector<std::string>& sent,
                        const std::vector<std::string>& shown);
inline Invocation invocationOf(const std::vector<std::string>& parameters) {
  return invocationOf(parameters, parameters);
}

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
