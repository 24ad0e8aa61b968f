// Which of the toolkit's messages mean that the display is gone: the X11
// texts are also seen under a real X server that dies (the end-to-end
// display test); the Wayland ones only here.
#include "app/window/display_loss.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
  const char* name;
  QtMsgType type;
  const char* text;
  bool lost;
};

class DisplayLossTable : public ::testing::TestWithParam<MessageCase> {};

TEST_P(DisplayLossTable, TellsALostDisplayFromOtherMessages) {
  EXPECT_EQ(app::saysDisplayLost(GetParam().type, QString::fromUtf8(GetParam().text)),
            GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DisplayLossTable,
    ::testing::Values(
        MessageCase{"x11_event_loop", QtWarningMsg,
                    "The X11 connection broke (error 1). Did the X11 server die?", true},
        MessageCase{"x11_io_error", QtWarningMsg, "The X11 connection broke: I/O error (code 1)",
                    true},
        MessageCase{"wayland", QtWarningMsg,
                    "The Wayland connection broke. Did the Wayland compositor die?", true},
        MessageCase{"wayland_blocking_read", QtWarningMsg,
                    "The Wayland connection broke during blocking read event. Did the Wayland "
                    "compositor die?",
                    true},
        MessageCase{"wayland_protocol_error", QtWarningMsg,
                    "The Wayland connection experienced a fatal error: Protocol error", true},
        MessageCase{"wayland_fatal", QtFatalMsg,
                    "The Wayland connection experienced a fatal error: Broken pipe", true},
        // The display is still there: a request of ours it refused.
        MessageCase{"xcb_request_error", QtWarningMsg,
                    "QXcbConnection: XCB error: 3 (BadWindow), sequence: 1, resource id: 0", false},
        MessageCase{"debug_only", QtDebugMsg,
                    "The X11 connection broke (error 1). Did the X11 server die?", false},
        MessageCase{"quoted_later", QtWarningMsg,
                    "Cannot open display: The X11 connection broke earlier", false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
