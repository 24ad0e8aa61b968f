// The USB panel: a pseudo-terminal stands in for the modem.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "app/window/bitmap_button.h"
#include "pty_modem.h"
#include "window_fixture.h"

namespace {

using testing_support::FakeRouter;

// Adds a modem to the window fixture, so one test can watch both ends: what reaches the serial
// line through `modem` and what reaches the router through `router`.
class WindowSerialTest : public WindowTest {
 protected:
  // The port list is set before the window is made, because the picker is filled from it. With the
  // pseudo-terminal as its one entry, the picker already shows it and a click on the open button
  // needs no selection first.
  std::unique_ptr<app::MainWindow> windowWithModem() {
    ports = {modem.path()};
    auto window = makeWindow();
    window->controls().usbToggle->click();  // unfold the USB panel
    return window;
  }

  PtyModem modem;
};

TEST_F(WindowSerialTest, OpenSendsTheEchoOffCommandAndSetsTheLatch) {
  auto window = windowWithModem();
  EXPECT_EQ(window->controls().portPicker->currentText().toStdString(), modem.path());
  window->controls().portOpenButton->click();
  EXPECT_EQ(modem.readSent(), "ATE0\r");
  EXPECT_TRUE(window->routerControl().serialUsed());
  EXPECT_TRUE(window->modemLink().isOpen());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

// The latch set by opening the port outranks a live router connection: the buttons stay enabled,
// yet a click sends nothing.
TEST_F(WindowSerialTest, AfterOpenTheRouterActionsOnlyBeep) {
  auto window = windowWithModem();
  ASSERT_TRUE(connectToRouter(*window));
  window->controls().portOpenButton->click();
  ASSERT_TRUE(window->routerControl().serialUsed());
  window->controls().restartButton->click();
  window->controls().stopButton->click();
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  EXPECT_TRUE(window->controls().stopButton->isEnabled());
  // The condition is never true, so this just lets 200 ms pass with events running. A command sent
  // by mistake would have time to arrive and be counted.
  FakeRouter::waitFor([] { return false; }, 200);
  EXPECT_EQ(router.lines().size(), 2);  // the login only, no command
}

// The latch outlives the port: after the close the link is no longer open, but restart still sends
// nothing and the router keeps its two login lines.
TEST_F(WindowSerialTest, ClosingThePortKeepsTheActionsBeeping) {
  auto window = windowWithModem();
  ASSERT_TRUE(connectToRouter(*window));
  window->controls().portOpenButton->click();
  window->controls().portCloseButton->click();
  window->controls().portCloseButton->click();  // closed already: nothing happens
  EXPECT_FALSE(window->modemLink().isOpen());
  window->controls().restartButton->click();
  FakeRouter::waitFor([] { return false; }, 200);
  EXPECT_EQ(router.lines().size(), 2);
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowSerialTest, BytesFromTheModemLeaveNoTrace) {
  auto window = windowWithModem();
  window->controls().portOpenButton->click();
  modem.readSent();
  // The answer imitates a router's login and shell prompts. Were these 19 bytes handled as router
  // output, they would show in the transcript or enable the restart button.
  const std::string answer = "\r\nOK\r\nlogin: ]$ >\r\n";
  ASSERT_EQ(modem.answer(answer), answer.size());
  // First the bytes are there to be read, then the link has taken them.
  ASSERT_TRUE(modem.waitUntilUnread(static_cast<int>(answer.size())));
  FakeRouter::waitFor([&] { return modem.unreadBySlave() == 0; }, 2000);
  EXPECT_EQ(modem.unreadBySlave(), 0);
  EXPECT_TRUE(window->transcript().empty());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty());
}

// The latch follows a successful open, not the click: a failed one gives a single message and
// leaves it clear.
TEST_F(WindowSerialTest, MissingPortIsReportedAndTheLatchStaysClear) {
  ports = {"/dev/ostrel-no-such-modem"};
  auto window = makeWindow();
  window->controls().usbToggle->click();
  window->controls().portOpenButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith("Unable to open com port"))
      << messages[0].text.toStdString();
  EXPECT_FALSE(window->routerControl().serialUsed());
}

TEST_F(WindowSerialTest, CloseSequenceClosesAnOpenPort) {
  auto window = windowWithModem();
  window->controls().portOpenButton->click();
  ASSERT_TRUE(window->modemLink().isOpen());
  // The window object outlives its close, so the link can still be asked afterwards.
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->modemLink().isOpen());
}

TEST_F(WindowTest, EmptyPortPickerOpensCom1) {
  ports = {};
  auto window = makeWindow();
  EXPECT_EQ(window->controls().portPicker->count(), 0);
  window->controls().portOpenButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith("Unable to open com port"))
      << messages[0].text.toStdString();
}

// On Linux a USB modem comes before a built-in serial line.
TEST_F(WindowTest, PickerShowsCom1OrTheUsbModemWhenListedElseTheFirstEntry) {
  // Each row pairs a port list with the entry shown. "ttyUSB0" wins from second place, while
  // "COM3" is shown merely for being first, as its list has neither COM1 nor a USB modem.
  const std::vector<std::pair<std::vector<std::string>, QString>> table = {
      {{"COM3", "COM4"}, "COM3"},
      {{"COM1", "COM10", "COM2"}, "COM1"},
      {{"ttyS0", "ttyUSB0"}, "ttyUSB0"},
      {{"ttyS0", "ttyS1"}, "ttyS0"}};
  for (const auto& [list, shown] : table) {
    ports = list;
    auto window = makeWindow();
    EXPECT_EQ(window->controls().portPicker->currentText(), shown);
  }
}

}  // namespace
