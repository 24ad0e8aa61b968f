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

// Drives the USB panel with a pseudo-terminal as its listed port and checks both ends: what the
// modem receives and how the window's state changes. Opening the port sends one command and sets a
// latch; from then on the router buttons send nothing, even once the port is closed. Bytes from
// the modem are read and dropped. The last two tests use the plain window fixture, as they need no
// modem.
class WindowSerialTest : public WindowTest {
 protected:
  std::unique_ptr<app::MainWindow> formWithModem() {
    // Set before the window is made, because its port list callback reads this member at the time
    // of the call.
    ports = {modem.path()};
    auto form = makeForm();
    form->controls().usbToggle->click();  // unfold the USB panel
    return form;
  }

  PtyModem modem;
};

TEST_F(WindowSerialTest, OpenSendsTheEchoOffCommandAndSetsTheLatch) {
  auto form = formWithModem();
  EXPECT_EQ(form->controls().portPicker->currentText().toStdString(), modem.path());
  form->controls().portOpenButton->click();
  EXPECT_EQ(modem.readSent(), "ATE0\r");
  EXPECT_TRUE(form->routerControl().serialUsed());
  EXPECT_TRUE(form->modemLink().isOpen());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowSerialTest, AfterOpenTheRouterActionsOnlyBeep) {
  auto form = formWithModem();
  ASSERT_TRUE(connectToRouter(*form));
  form->controls().portOpenButton->click();
  ASSERT_TRUE(form->routerControl().serialUsed());
  form->controls().restartButton->click();
  form->controls().stopButton->click();
  EXPECT_TRUE(form->controls().restartButton->isEnabled());
  EXPECT_TRUE(form->controls().stopButton->isEnabled());
  // The condition is never true, so this is a plain 200 ms wait, giving a command sent by mistake
  // time to arrive.
  FakeRouter::waitFor([] { return false; }, 200);
  EXPECT_EQ(router.lines().size(), 2);  // the login only, no command
}

TEST_F(WindowSerialTest, ClosingThePortKeepsTheActionsBeeping) {
  auto form = formWithModem();
  ASSERT_TRUE(connectToRouter(*form));
  form->controls().portOpenButton->click();
  form->controls().portCloseButton->click();
  form->controls().portCloseButton->click();  // closed already: nothing happens
  EXPECT_FALSE(form->modemLink().isOpen());
  // The latch decides here, not the port: the link is closed, yet the restart still sends nothing.
  form->controls().restartButton->click();
  FakeRouter::waitFor([] { return false; }, 200);
  EXPECT_EQ(router.lines().size(), 2);
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowSerialTest, BytesFromTheModemLeaveNoTrace) {
  auto form = formWithModem();
  form->controls().portOpenButton->click();
  modem.readSent();
  // The text imitates the router's login and shell prompts, so bytes that strayed into the
  // router's dialogue would show up in the transcript or enable the buttons.
  const std::string answer = "\r\nOK\r\nlogin: ]$ >\r\n";
  ASSERT_EQ(modem.answer(answer), answer.size());
  // First the bytes are there to be read, then the link has taken them.
  ASSERT_TRUE(modem.waitUntilUnread(static_cast<int>(answer.size())));
  FakeRouter::waitFor([&] { return modem.unreadBySlave() == 0; }, 2000);
  // The wait's own result is not asserted, so the count is checked again here.
  EXPECT_EQ(modem.unreadBySlave(), 0);
  EXPECT_TRUE(form->transcript().empty());
  EXPECT_FALSE(form->controls().restartButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WindowSerialTest, MissingPortIsReportedAndTheLatchStaysClear) {
  ports = {"/dev/ostrel-no-such-modem"};
  auto form = makeForm();
  form->controls().usbToggle->click();
  form->controls().portOpenButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith("Unable to open com port"))
      << messages[0].text.toStdString();
  EXPECT_FALSE(form->routerControl().serialUsed());
}

TEST_F(WindowSerialTest, CloseSequenceClosesAnOpenPort) {
  auto form = formWithModem();
  form->controls().portOpenButton->click();
  ASSERT_TRUE(form->modemLink().isOpen());
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->modemLink().isOpen());
}

TEST_F(WindowTest, EmptyPortPickerOpensCom1) {
  ports = {};
  auto form = makeForm();
  EXPECT_EQ(form->controls().portPicker->count(), 0);
  form->controls().portOpenButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.startsWith("Unable to open com port"))
      << messages[0].text.toStdString();
}

// On Linux a USB modem comes before a built-in serial line.
TEST_F(WindowTest, PickerShowsCom1OrTheUsbModemWhenListedElseTheFirstEntry) {
  // The third row must show its second entry, ttyUSB0; the first and last rows have no preferred
  // port and fall back to their first entry.
  const std::vector<std::pair<std::vector<std::string>, QString>> table = {
      {{"COM3", "COM4"}, "COM3"},
      {{"COM1", "COM10", "COM2"}, "COM1"},
      {{"ttyS0", "ttyUSB0"}, "ttyUSB0"},
      {{"ttyS0", "ttyS1"}, "ttyS0"}};
  for (const auto& [list, shown] : table) {
    ports = list;
    auto form = makeForm();
    EXPECT_EQ(form->controls().portPicker->currentText(), shown);
  }
}

}  // namespace
