#pragma once
// The modal boxes behind app/messages.h's empty sinks; they need the
// window toolkit, so only the window's half sets them.
namespace app {

// From now on an empty message sink shows a modal box, an empty question
// sink a box with "&Ano" (Yes) and "&Ne" (No).
void useMessageBoxes();

}  // namespace app
