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

// From now on, a lost display writes the toolkit's message to standard
// error, runs `closeSequence` once in the application's thread (there is
// no one left to answer a box: it must not show any) and ends the program
// with status 1. Other messages go on as before. Call once, after the
// QApplication exists and its start-up messages are out.
void endOnDisplayLoss(std::function<void()> closeSequence);

}  // namespace app
