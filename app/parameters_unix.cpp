#include "app/parameters.h"

namespace app {

ProgramParameters programParameters(int argc, char* argv[]) {
  ProgramParameters parameters;
  parameters.sent.assign(argv + 1, argv + argc);
  parameters.text = parameters.sent;
  return parameters;
}

}  // namespace app
