#pragma once
// What the window toolkit itself says (Qt's warnings and errors), and where
// it goes: the one place that installs the toolkit's message handler. The
// program's own messages take the route in app/messages.h.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace app {

enum class ToolkitMessages {
  // While the toolkit tries the display: kept back, as they are of no use
  // if the display cannot be opened. A fatal one writes them all first,
  // since the toolkit aborts after it.
  HeldBack,
  // All of them on standard error after the program's name, those held
  // back first.
  Written,
  // Nobody watches the run: only critical and fatal ones, on standard error;
  // the toolkit's chatter would bury ours in a cron mail. Those held back
  // are dropped.
  CriticalOnly,
};

void handleToolkitMessages(ToolkitMessages mode);

// Written, and each message then shown to `watch` too (a lost display is
// known only from what the toolkit says).
void watchToolkitMessages(std::function<void(QtMsgType type, const QString& text)> watch);

}  // namespace app
