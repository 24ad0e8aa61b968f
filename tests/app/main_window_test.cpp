#include <QCoreApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <utility>

#include "app/window/bitmap_button.h"
#include "window_fixture.h"

namespace {

using testing_support::FakeRouter;

TEST_F(WindowTest, StartsFoldedWithTheDesignedState) {
  auto window = makeWindow();
  EXPECT_EQ(window->windowTitle(), "Ostrel CDMA modem");
  EXPECT_EQ(window->fullWidthValue(), 405);
  EXPECT_EQ(window->width(), 274);
  EXPECT_EQ(window->controls().usbToggle->text(), ">>");
  EXPECT_TRUE(window->controls().usbPanel->isHidden());
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_TRUE(window->controls().connectButton->isEnabled());
  EXPECT_EQ(window->controls().hostitel->text(), "192.168.1.1");
  EXPECT_EQ(window->controls().jmeno->text(), "admin");
  EXPECT_EQ(window->controls().heslo->text(), "");
  EXPECT_EQ(window->controls().heslo->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WindowTest, ToggleUnfoldsAndFoldsTheUsbPanel) {
  auto window = makeWindow();
  window->show();
  window->controls().usbToggle->click();
  // Outside: the offscreen platform reports a frame.
  EXPECT_EQ(window->frameGeometry().width(), 405);
  EXPECT_EQ(window->controls().usbToggle->text(), "<<");
  EXPECT_TRUE(window->controls().usbPanel->isVisible());
  window->controls().usbToggle->click();
  EXPECT_EQ(window->frameGeometry().width(), 274);
  EXPECT_EQ(window->controls().usbToggle->text(), ">>");
  EXPECT_FALSE(window->controls().usbPanel->isVisible());
}

// What one control should look like: its rectangle within its parent widget, and its caption or
// content.
struct Placement {
  const char* name;
  QRect place;
  QString text;
};

TEST_F(WindowTest, ControlsHaveTheirCaptionsPlacesAndSizes) {
  auto window = makeWindow();
  const auto titleOf = [](QWidget* w) -> QString {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
  };
  const std::vector<std::pair<QWidget*, Placement>> table = {
      {window->controls().actionGroup, {"actionGroup", {2, 2, 129, 116}, " CDMA modem "}},
      {window->controls().usbToggle, {"usbToggle", {104, 9, 21, 17}, ">>"}},
      {window->controls().restartButton,
       {"restartButton", {8, 48, 113, 25}, "&Připojit / restart"}},
      {window->controls().stopButton, {"stopButton", {8, 80, 113, 25}, "&Odpojit"}},
      {window->controls().loginGroup, {"loginGroup", {135, 2, 128, 116}, " Ostrel přihlášení "}},
      {window->controls().hostitel, {"hostitel", {24, 16, 97, 21}, "192.168.1.1"}},
      {window->controls().jmeno, {"jmeno", {48, 38, 73, 21}, "admin"}},
      {window->controls().heslo, {"heslo", {48, 60, 73, 21}, ""}},
      {window->controls().connectButton, {"connectButton", {9, 83, 111, 25}, "&Spojit"}},
      {window->controls().usbPanel, {"usbPanel", {267, 2, 126, 116}, " USB "}},
      {window->controls().portPicker, {"portPicker", {32, 16, 65, 21}, ""}},
      {window->controls().portOpenButton, {"portOpenButton", {9, 43, 104, 25}, "Spo&jit"}},
      {window->controls().portCloseButton, {"portCloseButton", {9, 75, 104, 25}, "Odpoj&it"}},
  };
  for (const auto& [widget, expected] : table) {
    EXPECT_EQ(widget->geometry(), expected.place) << expected.name;
    EXPECT_EQ(titleOf(widget), expected.text) << expected.name;
  }
  // The label sizes itself to its text, keeping its right edge.
  EXPECT_EQ(window->controls().portLabel->text(), "Port:");
  EXPECT_EQ(window->controls().portLabel->geometry().right(), 8 + 22 - 1);
  EXPECT_EQ(window->controls().portLabel->y(), 20);
  EXPECT_GE(window->controls().portLabel->width(), 22);
  EXPECT_EQ(window->controls().restartButton->spacing(), 8);
  EXPECT_EQ(window->controls().stopButton->spacing(), 16);
  EXPECT_EQ(window->controls().connectButton->spacing(), 12);
  EXPECT_TRUE(window->controls().usbToggle->font().bold());
}

TEST_F(WindowTest, LabelsStandLeftOfTheirEdits) {
  auto window = makeWindow();
  const std::vector<std::tuple<QLineEdit*, QString, int>> table = {
      {window->controls().hostitel, "IP: ", 16},
      {window->controls().jmeno, "Jméno: ", 37},
      {window->controls().heslo, "Heslo: ", 33}};
  for (const auto& [edit, caption, width] : table) {
    QLabel* label = nullptr;
    for (QLabel* l : edit->parentWidget()->findChildren<QLabel*>()) {
      if (l->buddy() == edit) label = l;
    }
    ASSERT_NE(label, nullptr) << caption.toStdString();
    EXPECT_EQ(label->text(), caption);
    EXPECT_GE(label->width(), width);
    EXPECT_EQ(label->height(), 13);
    EXPECT_EQ(label->geometry().right() + 1 + 3, edit->x());
    EXPECT_EQ(label->y(), edit->y() + 4);
  }
}

// What the user reads must fit where it stands, with the fonts at hand.
TEST_F(WindowTest, NoCaptionIsClipped) {
  auto window = makeWindow();
  for (auto* button : window->findChildren<app::BitmapButton*>()) {
    EXPECT_LE(button->contentWidth(), button->width() - 6) << button->text().toStdString();
  }
  for (auto* label : window->findChildren<QLabel*>()) {
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text().trimmed()), label->width())
        << label->text().toStdString();
    EXPECT_LE(label->fontMetrics().height(), label->height() + 2) << label->text().toStdString();
  }
  for (auto* box : window->findChildren<QGroupBox*>()) {
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()), box->width() - 16)
        << box->title().toStdString();
  }
  EXPECT_LE(window->controls().usbToggle->fontMetrics().horizontalAdvance("<<"),
            window->controls().usbToggle->width() - 4);
}

TEST_F(WindowTest, FocusGoesLoginThenUsbThenActions) {
  auto window = makeWindow();
  window->controls().restartButton->setEnabled(true);
  window->controls().stopButton->setEnabled(true);
  window->controls().usbToggle->click();
  const QList<QWidget*> order = {
      window->controls().hostitel,        window->controls().jmeno,
      window->controls().heslo,           window->controls().connectButton,
      window->controls().portPicker,      window->controls().portOpenButton,
      window->controls().portCloseButton, window->controls().restartButton,
      window->controls().stopButton,      window->controls().usbToggle};
  for (int i = 0; i + 1 < order.size(); ++i) {
    QWidget* next = order[i]->nextInFocusChain();
    while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
    EXPECT_EQ(next, order[i + 1]) << i;
  }
}

TEST_F(WindowTest, ActionButtonsShowTheirSecondPictureWhenDisabled) {
  auto window = makeWindow();
  const QImage disabled = window->controls().restartButton->currentGlyph().toImage();
  window->controls().restartButton->setEnabled(true);
  const QImage enabled = window->controls().restartButton->currentGlyph().toImage();
  EXPECT_EQ(enabled.size(), QSize(16, 16));
  EXPECT_NE(enabled, disabled);
  EXPECT_EQ(window->controls().connectButton->currentGlyph().size(), QSize(35, 14));
}

TEST_F(WindowTest, ConnectLogsInAndRestartSendsTheThreeLines) {
  auto window = makeWindow();
  window->controls().jmeno->setText("root");
  window->controls().heslo->setText("tajne");
  ASSERT_TRUE(connectToRouter(*window));
  EXPECT_TRUE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(router.lines(), (QList<QByteArray>{"root", "tajne"}));

  bool disabledDuringWait = false;
  QTimer::singleShot(0, window.get(),
                     [&] { disabledDuringWait = !window->controls().restartButton->isEnabled(); });
  window->controls().restartButton->click();
  EXPECT_TRUE(disabledDuringWait);
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  EXPECT_EQ(router.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));

  window->controls().stopButton->click();
  EXPECT_EQ(router.lines().mid(5), (QList<QByteArray>{"killall dial", "killall pppd"}));
  EXPECT_TRUE(messages.isEmpty());
}

// A key as the keyboard gives it: to the widget with the focus, else to the
// window.
void pressKey(app::MainWindow& window, Qt::Key key) {
  const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &event);
  }
}

// Pressing "&Připojit / restart" disables it; the focus must not pass to
// "&Odpojit", where the next Space or Enter would stop the dial-up.
TEST_F(WindowTest, KeysAfterARestartNeverStop) {
  router.script().commandMs = 300;  // the restart's wait lasts a while
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  window->controls().restartButton->setFocus();
  QList<QWidget*> focusDuringWait;
  QTimer::singleShot(50, window.get(), [&] {
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Enter, Qt::Key_Return}) {
      focusDuringWait << window->focusWidget();
      pressKey(*window, key);
    }
  });
  pressKey(*window, Qt::Key_Space);  // the restart, as a person at the keyboard starts it
  ASSERT_TRUE(FakeRouter::waitFor([&] { return router.lines().size() >= 5; }));
  EXPECT_EQ(router.lines().mid(2, 3),
            (QList<QByteArray>{"killall dial", "killall pppd", "dial &"}));
  ASSERT_EQ(focusDuringWait.size(), 3);
  for (QWidget* focus : focusDuringWait) EXPECT_NE(focus, window->controls().stopButton);
  // Back with the prompt: each key now presses the restart again, never the stop.
  EXPECT_EQ(window->focusWidget(), window->controls().restartButton);
  for (const Qt::Key key : {Qt::Key_Enter, Qt::Key_Return, Qt::Key_Space}) pressKey(*window, key);
  // Whatever was typed has been carried out: four restarts' lines, each
  // taking the router its 300 ms.
  EXPECT_EQ(window->routerControl().waitForCommandsDone(), router::WaitEnd::Done);
  FakeRouter::waitFor([&] { return router.lines().size() >= 2 + 4 * 3; });
  const QList<QByteArray> commands = router.lines().mid(2);
  EXPECT_EQ(commands.size(), 4 * 3) << commands.join(" | ").toStdString();
  for (qsizetype i = 0; i < commands.size(); ++i) {
    if (commands[i] == "killall pppd") {
      EXPECT_TRUE(i + 1 < commands.size() && commands[i + 1] == "dial &")
          << "a stop at line " << i << ": " << commands.join(" | ").toStdString();
    }
  }
  EXPECT_EQ(window->focusWidget(), window->controls().restartButton);
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

// The focus comes back to the action's button only when nothing took it
// meanwhile: a person who moved on to "IP:" during the wait keeps typing there.
TEST_F(WindowTest, FocusMovedDuringAnActionStaysWhereItWasMoved) {
  router.script().commandMs = 300;
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  for (app::BitmapButton* button :
       {window->controls().restartButton, window->controls().stopButton}) {
    SCOPED_TRACE(button->text().toStdString());
    button->setFocus();
    QWidget* focusDuringWait = nullptr;
    QTimer::singleShot(50, window.get(), [&] {
      window->controls().hostitel->setFocus();
      focusDuringWait = window->focusWidget();
    });
    button->click();
    EXPECT_EQ(focusDuringWait, window->controls().hostitel);
    EXPECT_TRUE(button->isEnabled());
    const auto* focus = qobject_cast<const QAbstractButton*>(window->focusWidget());
    EXPECT_EQ(window->focusWidget(), window->controls().hostitel)
        << "the focus is on "
        << (focus != nullptr ? focus->text().toStdString() : "another widget");
  }
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowTest, EnterInALoginFieldPressesSpojit) {
  for (const auto& [name, field] : {std::pair{"hostitel", &app::MainWindow::Controls::hostitel},
                                    std::pair{"jmeno", &app::MainWindow::Controls::jmeno},
                                    std::pair{"heslo", &app::MainWindow::Controls::heslo}}) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(name) + (key == Qt::Key_Enter ? " keypad Enter" : " Return"));
      const int before = router.connections();
      auto window = makeWindow();
      window->show();
      window->controls().hostitel->setText("127.0.0.1");
      QLineEdit* edit = window->controls().*field;
      edit->setFocus();
      QKeyEvent press(QEvent::KeyPress, key,
                      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      QCoreApplication::sendEvent(edit, &press);
      ASSERT_TRUE(
          FakeRouter::waitFor([&] { return window->controls().restartButton->isEnabled(); }));
      EXPECT_EQ(router.connections(), before + 1);
      EXPECT_TRUE(window->close());
    }
  }
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowTest, WindowShowsTheProgramsIcon) {
  auto window = makeWindow();
  const QIcon icon = window->windowIcon();
  const QList<QSize> sizes = icon.availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(48, 48)) && sizes.contains(QSize(256, 256)))
      << sizes.size() << " sizes";
  // The picture itself is the one the desktop entry installs (compared as
  // the pixmap holds it, premultiplied).
  const QImage drawn =
      icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage installed =
      QImage(QStringLiteral(OSTREL_SOURCE_DIR "/app/resources/ostrel_cdma-48.png"))
          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(installed.isNull());
  EXPECT_TRUE(drawn == installed);
}

TEST_F(WindowTest, RefusedConnectionShowsTheConnectionMessage) {
  app::MainWindowOptions options = windowOptions();
  options.routerPort = 1;  // nothing listens there on loopback
  app::MainWindow window(options);
  window.controls().hostitel->setText("127.0.0.1");
  window.controls().connectButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(messages[0].text,
            "Vypršel čas spojení\r\nProvedte kontrolu parametru\r\n"
            "Router spojení odmítl: na portu 23 nic nenaslouchá.");
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Stop);
  EXPECT_FALSE(window.controls().restartButton->isEnabled());
}

// The router asks for the login again after the password: one box, the
// connection ended, the fields kept for correcting, "&Spojit" tries again.
TEST_F(WindowTest, RefusedLoginIsSaidOnceAndTheFieldsStay) {
  router.script().prompt = "\r\nLogin incorrect\r\nrouter login: ";
  auto window = makeWindow();
  window->controls().hostitel->setText("127.0.0.1");
  window->controls().jmeno->setText("admin");
  window->controls().heslo->setText("wrong");
  window->controls().connectButton->click();
  ASSERT_TRUE(testing_support::FakeRouter::waitFor([&] { return !messages.isEmpty(); }));
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, "Router odmítl jméno nebo heslo.");
  EXPECT_EQ(router.lines(), (QList<QByteArray>{"admin", "wrong"}));
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(window->controls().jmeno->text(), "admin");
  EXPECT_EQ(window->controls().heslo->text(), "wrong");

  router.script().prompt = "[router /]$ ";
  window->controls().heslo->setText("secret");
  ASSERT_TRUE(connectToRouter(*window));
  EXPECT_EQ(router.lines().mid(2), (QList<QByteArray>{"admin", "secret"}));
  EXPECT_EQ(router.connections(), 2);
}

TEST_F(WindowTest, SecondConnectShowsTheMessageAndKeepsTheFirstConnection) {
  auto window = makeWindow();
  ASSERT_TRUE(connectToRouter(*window));
  window->controls().connectButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].caption, "Error");
  EXPECT_EQ(router.connections(), 1);
  window->controls().restartButton->click();
  EXPECT_EQ(router.lines().size(), 5);
}

// A router that ends an idle session: both actions go off at once, and
// "&Spojit" connects anew; the actions wait for its prompt.
TEST_F(WindowTest, EndOfTheConnectionTurnsBothActionsOff) {
  auto window = makeWindow();
  ASSERT_TRUE(connectToRouter(*window));
  router.closeConnection();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !window->routerControl().isConnected(); }));
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
  EXPECT_TRUE(messages.isEmpty());
  router.script().greeting.clear();
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return router.connections() == 2; }));
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  router.send("login: ");
  ASSERT_TRUE(FakeRouter::waitFor([&] { return window->controls().restartButton->isEnabled(); }));
  EXPECT_TRUE(window->controls().stopButton->isEnabled());
}

// The router ends the connection while an action waits: its words, and
// both actions off.
TEST_F(WindowTest, EndDuringAnActionSaysSoAndTurnsBothOff) {
  router.script().promptAfterCommands = false;
  auto window = makeWindow();
  ASSERT_TRUE(connectToRouter(*window));
  QTimer::singleShot(100, &router, [&] { router.closeConnection(); });
  window->controls().restartButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, "Router ukončil spojení.");
  EXPECT_EQ(messages[0].caption, app::applicationTitle(QCoreApplication::applicationFilePath()));
  EXPECT_FALSE(window->controls().restartButton->isEnabled());
  EXPECT_FALSE(window->controls().stopButton->isEnabled());
}

TEST_F(WindowTest, NestedActionsEachDisableTheirOwnButton) {
  router.script().promptAfterCommands = false;
  auto window = makeWindow();
  ASSERT_TRUE(connectToRouter(*window));
  bool restartOffInside = false;
  bool stopOnInside = false;
  bool bothOffInner = false;
  QTimer::singleShot(50, window.get(), [&] {
    restartOffInside = !window->controls().restartButton->isEnabled();
    stopOnInside = window->controls().stopButton->isEnabled();
    QTimer::singleShot(100, window.get(), [&] {
      bothOffInner = !window->controls().restartButton->isEnabled() &&
                     !window->controls().stopButton->isEnabled();
      router.send("[router /]$ ");
    });
    window->controls().stopButton->click();
  });
  window->controls().restartButton->click();
  EXPECT_TRUE(restartOffInside);
  EXPECT_TRUE(stopOnInside);
  EXPECT_TRUE(bothOffInner);
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  EXPECT_TRUE(window->controls().stopButton->isEnabled());
  EXPECT_EQ(router.lines().mid(2), (QList<QByteArray>{"killall dial", "killall pppd", "dial &",
                                                      "killall dial", "killall pppd"}));
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowTest, WaitWithoutPromptEndsWithACzechMessage) {
  router.script().promptAfterCommands = false;
  auto window = makeWindow();
  ASSERT_TRUE(connectToRouter(*window));
  window->controls().stopButton->click();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].text, router::waitEndMessage(router::WaitEnd::TimedOut) + ".");
  EXPECT_TRUE(window->controls().stopButton->isEnabled());
}

TEST_F(WindowTest, ClosingTheWindowEndsAWaitingAction) {
  router.script().promptAfterCommands = false;
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer::singleShot(100, window.get(), [&] { window->close(); });
  window->controls().restartButton->click();
  EXPECT_LT(elapsed.elapsed(), 1500);  // well before the wait's own limit
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->routerControl().isConnected());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

// A message as it was raised, and as the user sees it.
struct DotCase {
  QString message;
  QString shown;
};

// The last character is compared with "." by its code: "!", ")" and "," come before it and get no
// dot, while "/", the very next code, digits, letters and "?" come after it, so "Co?" becomes
// "Co?.". The dot does not sort after itself, so "Hotovo." stays, and an empty message stays
// empty.
TEST(DefaultErrorReport, AddsADotWhenTheLastCharacterSortsAfterIt) {
  const std::vector<DotCase> table = {{"Not Connected", "Not Connected."},
                                      {"Hotovo.", "Hotovo."},
                                      {"Co?", "Co?."},
                                      {"Konec!", "Konec!"},
                                      {"(x)", "(x)"},
                                      {"Chyba 5", "Chyba 5."},
                                      {"spojení", "spojení."},
                                      {"", ""},
                                      {"a,", "a,"},
                                      {"cesta/", "cesta/."}};
  for (const DotCase& c : table)
    EXPECT_EQ(app::withFinalDot(c.message), c.shown) << c.message.toStdString();
}

// The folder is dropped, then everything from the name's first dot on, so "my.tool.v2" gives "my".
// The rest is lowercased except for the first letter, which stays as it is: "OSTREL" gives
// "Ostrel", but "my" is not capitalised.
TEST(DefaultErrorReport, CaptionIsTheExecutablesNameCutAtTheFirstDot) {
  EXPECT_EQ(app::applicationTitle("C:/Program Files/Ostrel/Ostrel_CDMA.exe"), "Ostrel_cdma");
  EXPECT_EQ(app::applicationTitle("/usr/bin/Ostrel_CDMA"), "Ostrel_cdma");
  EXPECT_EQ(app::applicationTitle("/opt/x/my.tool.v2"), "my");
  EXPECT_EQ(app::applicationTitle("/opt/x/OSTREL"), "Ostrel");
}

}  // namespace
