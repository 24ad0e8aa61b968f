#pragma once
// Every message the program shows, and every question it asks, takes one
// route: standard error until the window's half routes them to modal boxes
// (app/window/message_box.h), back to standard error when no display is at
// hand, a recorder in tests (so that no test ever waits on a box). What the
// window toolkit says itself goes its own way (app/toolkit_messages.h).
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
// Answers a question: true for Yes.
using QuestionSink = std::function<bool(const Message&)>;

struct MessageRoute {
  MessageSink show;
  // Empty where nobody can answer: the question is shown and the answer is No.
  QuestionSink ask = {};
};

// Both halves at once, so that a question never takes another way than the
// messages around it.
void routeMessages(MessageRoute route);

// Messages on standard error; questions too, answered No.
MessageRoute standardErrorRoute();

void showMessage(const Message& message);

// A question with the application's title, Yes and No; true for Yes.
bool askYesNo(const QString& question);

// Writes the text to standard error, each line after the program's name
// (cmdline/standard_error.h); the caption belongs to the box.
void printToStandardError(const Message& message);

// With nobody to click a box: our messages on standard error, and of the
// toolkit's only the critical ones.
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
