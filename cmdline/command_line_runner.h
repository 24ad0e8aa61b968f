#pragma once
// The unattended run: sets the fields and runs the actions the parameters
// ask for, and says how it went as the program's exit status.
#include <string>
#include <vector>

#include "cmdline/failure_detail.h"
#include "cmdline/split_param.h"
#include "router/router_control.h"

namespace cmdline {

enum ExitStatus : int {
  kExitOk = 0,  // every action ran and its prompt came
  kExitOtherError = 1,
  kExitConnectionFailed = 2,  // refused, unresolvable, no answer in time
  kExitNotReady = 3,          // no prompt after connecting
  kExitPromptTimedOut = 4,    // no prompt after the action's commands
  kExitConnectionEnded = 5,   // the router ended the connection first
  kExitLoginRefused = 6,      // the router refused the user name or the password
};

// Runs `steps` in order and stops at the first failure, after its message
// has been shown through `window` and its detail line given to `detail`.
ExitStatus runSteps(const std::vector<Step>& steps, router::RouterControl& router,
                    router::RouterWindow& window, const DetailSink& detail = printDetail);

// The text printed for --help, and after parameters that do nothing.
std::string usageText();

}  // namespace cmdline
