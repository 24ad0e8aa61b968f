// What the window toolkit says reaches standard error by the mode the
// program is in: nothing while a display is tried unless it is fatal, all
// of it after the program's name once the window shows, only the critical
// ones in a run nobody watches.
#include "app/toolkit_messages.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <functional>
#include <string>
#include <vector>

namespace {

using app::ToolkitMessages;

std::string written(const std::function<void()>& say) {
  ::testing::internal::CaptureStderr();
  say();
  return ::testing::internal::GetCapturedStderr();
}

class ToolkitMessagesTest : public ::testing::Test {
 protected:
  void TearDown() override { app::handleToolkitMessages(ToolkitMessages::Written); }
};

TEST_F(ToolkitMessagesTest, HeldBackUntilWrittenThenInTheirOrder) {
  const std::string whileHeld = written([] {
    app::handleToolkitMessages(ToolkitMessages::HeldBack);
    qWarning("first");
    qCritical("second");
  });
  EXPECT_EQ(whileHeld, "");
  const std::string released = written([] {
    app::handleToolkitMessages(ToolkitMessages::Written);
    qWarning("third");
  });
  EXPECT_EQ(released, "Ostrel_CDMA: first\nOstrel_CDMA: second\nOstrel_CDMA: third\n");
}

TEST_F(ToolkitMessagesTest, CriticalOnlyDropsWhatWasHeldAndTheWarnings) {
  const std::string got = written([] {
    app::handleToolkitMessages(ToolkitMessages::HeldBack);
    qWarning("held while the display was tried");
    app::handleToolkitMessages(ToolkitMessages::CriticalOnly);
    qWarning("chatter");
    qInfo("more chatter");
    qCritical("broken");
  });
  EXPECT_EQ(got, "Ostrel_CDMA: broken\n");
}

TEST_F(ToolkitMessagesTest, AWatcherSeesEachMessageAfterItIsWritten) {
  std::vector<std::string> seen;
  const std::string got = written([&] {
    app::watchToolkitMessages([&](QtMsgType type, const QString& text) {
      seen.push_back(std::to_string(type) + " " + text.toStdString());
    });
    qWarning("The X11 connection broke");
    qCritical("another");
  });
  EXPECT_EQ(got, "Ostrel_CDMA: The X11 connection broke\nOstrel_CDMA: another\n");
  EXPECT_EQ(seen,
            (std::vector<std::string>{std::to_string(QtWarningMsg) + " The X11 connection broke",
                                      std::to_string(QtCriticalMsg) + " another"}));
  app::watchToolkitMessages({});
}

}  // namespace
