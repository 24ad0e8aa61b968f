#pragma once
// A display that goes away under the window (the X server ended, the
// Wayland compositor died): the toolkit says so in one warning and then
// ends the process at once, from inside its own event handling, with no
// signal and no event to hook. That warning is the only moment the program
// still gets: the close sequence runs there, and the program ends with
// status 1 instead of losing the login typed and the transcript.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace app {

// The toolkit's message says that the display's connection is gone.
bool saysDisplayLost(QtMsgType type, const QString& message);

// From now on, the toolkit's messages are written (app/toolkit_messages.h),
// and after the one that says the display is lost `closeSequence` runs once
// in the application's thread (there is no one left to answer a box: it
// must not show any) and the program ends with status 1. Call once, after
// the QApplication exists.
void endOnDisplayLoss(std::function<void()> closeSequence);

}  // namespace app
