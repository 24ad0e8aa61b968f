#pragma once
// The modal boxes of app/messages.h's route; they need the window toolkit,
// so only the window's half routes messages to them.
#include "app/messages.h"

namespace app {

// A modal box for each message; a box with "&Ano" (Yes) and "&Ne" (No) for
// each question.
MessageRoute boxRoute();

}  // namespace app
