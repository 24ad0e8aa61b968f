#pragma once
// Every message the program shows goes through showMessage: a modal box
// by default once the window's half set the boxes (app/message_box.h),
// standard error when no display is at hand, a recorder in tests (so that
// no test ever waits on a box). Questions go through askYesNo the same way.
// Nothing here needs the window toolkit.
#include <QString>
#include <functional>

namespace app {

enum class MessageIcon { Error, Stop, Information, Question };

struct Message {
  QString caption;
  QString text;
  MessageIcon icon;
  // A part of `text` (a path) that a box keeps on one line: wrapped at a
  // blank or after "C:" it would no longer read as one.
  QString unbroken = {};
};

using MessageSink = std::function<void(const Message&)>;

// An empty sink restores the default: the modal box, or standard error
// while no boxes are set.
void setMessageSink(MessageSink sink);
void showMessage(const Message& message);

// Answers a question: true for Yes.
using QuestionSink = std::function<bool(const Message&)>;

// An empty sink restores the default: the modal box with Yes and No, or
// standard error and No while no boxes are set.
void setQuestionSink(QuestionSink sink);

// The defaults behind the empty sinks (app/message_box.h sets the boxes).
void setMessageBoxes(MessageSink box, QuestionSink question);

// A question with the application's title, Yes and No; true for Yes. With
// a message sink set and no question sink (no one to click a box), the
// question goes to the message sink and the answer is No.
bool askYesNo(const QString& question);

// Writes the text to standard error, each line after the program's name
// (cmdline/standard_error.h); the caption belongs to the box.
void printToStandardError(const Message& message);

// With nobody to click a box, messages go to standard error, and only ours:
// the toolkit's chatter would bury them in a cron mail.
void reportToStandardError();

// The one line a run without parameters ends with when no window can be shown.
void printNoWindow(const char* why);

// The executable's file name without its folder, cut at its first ".",
// the first letter kept and all others in lower case.
QString applicationTitle(const QString& executablePath);

// The message with a "." added when its last character sorts after ".".
QString withFinalDot(const QString& message);

// The default error report: error icon, the application's title.
void reportError(const QString& message);

// The connection failure box: caption "Error", stop icon, the two fixed
// lines and `reason`, which says which failure it was.
void showConnectionMessage(const QString& reason);

// A notice with the application's title and the information icon; a box
// keeps its part `unbroken` on one line.
void showNotice(const QString& message, const QString& unbroken = {});

// `text` that the toolkit's line breaking keeps on one line: its blanks
// no-break spaces, a word joiner between any two other characters.
QString unbreakable(const QString& text);

}  // namespace app
