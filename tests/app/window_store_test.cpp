// The window's creation and close sequences with the stored login and the
// transcript.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <thread>
#include <functional>

#include "app/window/bitmap_button.h"
#include "settings/settings.h"
#include "window_fixture.h"

namespace {

using testing_support::FakeRouter;

// Checks what the window loads when it is made and what its close sequence leaves on disk: the
// stored login and the transcript. A typical test makes a window, types into it or connects to the
// scripted router, closes it, and then reads the files or makes another window that loads them.
// Write failures are produced by putting a file where a folder should be. Two parameterized suites
// cover which stored values survive a close after a failed run or after an incomplete load. The
// small helpers read the disk directly, so those checks do not depend on a window.
QStringList transcriptsIn(const QString& folder) {
  QStringList paths;
  for (const QString& name : QDir(folder).entryList({"*.txt"}, QDir::Files))
    paths << folder + "/" + name;
  return paths;
}

TEST_F(WindowTest, LoginTypedInTheWindowComesBackAtTheNextStart) {
  {
    auto window = makeWindow();
    window->controls().hostitel->setText("router.lan");
    window->controls().jmeno->setText("správce");
    window->controls().heslo->setText("tajné heslo");
    EXPECT_TRUE(window->close());
  }
  auto again = makeWindow();
  EXPECT_EQ(again->controls().hostitel->text(), "router.lan");
  EXPECT_EQ(again->controls().jmeno->text(), "správce");
  EXPECT_EQ(again->controls().heslo->text(), "tajné heslo");
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowTest, StoredEmptyValuesStayEmpty) {
  {
    auto window = makeWindow();
    window->controls().hostitel->clear();
    window->controls().jmeno->clear();
    EXPECT_TRUE(window->close());
  }
  auto again = makeWindow();
  EXPECT_EQ(again->controls().hostitel->text(), "");
  EXPECT_EQ(again->controls().jmeno->text(), "");
}

TEST_F(WindowTest, ThePasswordIsNeverStoredInClear) {
  {
    auto window = makeWindow();
    window->controls().heslo->setText("unmistakable-secret");
    EXPECT_TRUE(window->close());
  }
  int files = 0;
  for (const QString& name : QDir(settingsFolder()).entryList(QDir::Files)) {
    QFile file(settingsFolder() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("unmistakable-secret")) << name.toStdString();
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST_F(WindowTest, UnattendedRunStoresNothing) {
  auto window = makeWindow({"host.10.9.8.7", "uziv.jiny"});
  EXPECT_EQ(window->commandLineStatus(), 0);
  EXPECT_EQ(window->controls().hostitel->text(), "10.9.8.7");
  EXPECT_FALSE(QFile::exists(settingsFile()));
  auto next = makeWindow();
  EXPECT_EQ(next->controls().hostitel->text(), "192.168.1.1");
}

TEST_F(WindowTest, DamagedSettingsAreReportedAndTheParametersSkipped) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("192.168.1.1", "admin", "heslo"));
  ASSERT_NO_FATAL_FAILURE(damageStoredSettings());
  auto window = makeWindow({"pripoj"});
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  EXPECT_EQ(window->commandLineStatus(), 1);
  EXPECT_EQ(router.connections(), 0);
  EXPECT_EQ(window->width(), 274);  // the steps before the error ran
}

// The whole login given: no box, the run goes on, and closing the window
// stores nothing over the damaged file.
TEST_F(WindowTest, DamagedSettingsDoNotStopARunGivenEveryField) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("192.168.1.1", "admin", "heslo"));
  ASSERT_NO_FATAL_FAILURE(damageStoredSettings());
  messages.clear();  // the window that stored it loaded the damage before
  QFile file(settingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  ::testing::internal::CaptureStderr();
  auto window = makeWindow({"host.127.0.0.1", "uziv.given", "heslo.secret", "pripoj"});
  const std::string standardError = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  EXPECT_EQ(window->commandLineStatus(), 0);
  EXPECT_EQ(router.lines(), (QList<QByteArray>{"given", "secret", "killall dial",
                                               "killall pppd", "dial &"}));
  EXPECT_EQ(std::count(standardError.begin(), standardError.end(), '\n'), 1) << standardError;
  window->close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

// Host and user are read before the password: a password that cannot be
// opened leaves them shown as stored, not the usual router's.
TEST_F(WindowTest, PasswordThatCannotBeOpenedKeepsTheStoredHostAndUser) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("router.lan", "správce", "heslo"));
  ASSERT_TRUE(QFile::remove(settingsFolder() + "/key"));
  auto window = makeWindow();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  EXPECT_EQ(window->controls().hostitel->text(), "router.lan");
  EXPECT_EQ(window->controls().jmeno->text(), "správce");
  EXPECT_EQ(window->controls().heslo->text(), "");
}

TEST_F(WindowTest, FailedStoreKeepsTheWindowOpenAndTheNextCloseTriesAgain) {
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(blockSettingsFolder());

  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);

  ASSERT_TRUE(QFile::remove(settingsFolder()));
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
}

// A close that fails leaves the window, and a running action's wait goes on
// until its prompt.
TEST_F(WindowTest, FailedCloseLeavesARunningActionWaitingForItsPrompt) {
  router.script().promptAfterCommands = false;
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  ASSERT_TRUE(blockSettingsFolder());

  bool closed = true;
  bool promptSent = false;
  QTimer::singleShot(100, window.get(), [&] {
    closed = window->close();
    QTimer::singleShot(300, &router, [&] {
      promptSent = true;
      router.send("[router /]$ ");
    });
  });
  window->controls().restartButton->click();
  EXPECT_FALSE(closed);
  EXPECT_TRUE(promptSent);  // the wait ended at the prompt, not at the close
  EXPECT_TRUE(window->controls().restartButton->isEnabled());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(messages.size(), 1);  // the failed store's, none from the action
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
}

// A home that cannot be written must not keep the window open for good.
TEST_F(WindowTest, AfterAFailedStoreTheNextCloseOffersToCloseWithoutStoring) {
  QList<bool> answers = {false, true};  // No, then Yes
  QStringList questions;
  answerQuestions([&](const app::Message& m) {
    questions << m.text;
    return answers.takeFirst();
  });
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  ASSERT_TRUE(blockSettingsFolder());

  EXPECT_FALSE(window->close());
  EXPECT_TRUE(questions.isEmpty());  // the first close tries as ever
  ASSERT_EQ(messages.size(), 1);

  EXPECT_FALSE(window->close());  // No: the whole sequence again, failing again
  EXPECT_EQ(questions, QStringList{"Zavřít bez uložení?"});
  EXPECT_EQ(messages.size(), 2);
  EXPECT_TRUE(window->isVisible());

  EXPECT_TRUE(window->close());  // Yes: the window closes, nothing stored
  EXPECT_EQ(questions.size(), 2);
  EXPECT_EQ(messages.size(), 2) << texts().join("|").toStdString();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->routerControl().isConnected());
  EXPECT_TRUE(transcriptsIn(programFolder()).isEmpty());
  EXPECT_TRUE(QFileInfo(settingsFolder()).isFile());
}

// A transcript no folder can take fails the close as a failed store does:
// the next close offers to end without it, or the window could never close.
TEST_F(WindowTest, AfterAFailedTranscriptTheNextCloseOffersToCloseWithoutIt) {
  ASSERT_TRUE(blockTranscriptFolders());
  QStringList questions;
  answerQuestions([&](const app::Message& m) {
    questions << m.text;
    return true;
  });
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));

  EXPECT_FALSE(window->close());
  EXPECT_TRUE(questions.isEmpty());
  ASSERT_EQ(messages.size(), 1);

  EXPECT_TRUE(window->close());
  EXPECT_EQ(questions.join("|").toStdString(), "Zavřít bez uložení?");
  EXPECT_EQ(messages.size(), 1) << texts().join("|").toStdString();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->routerControl().isConnected());
}

// "Zavřít bez uložení?" answered Yes while an action waits for its prompt:
// the window goes, and the wait with it, long before its limit.
TEST_F(WindowTest, ClosingWithoutStoringEndsAWaitingAction) {
  router.script().promptAfterCommands = false;
  answerQuestions([](const app::Message&) { return true; });
  app::MainWindowOptions options = windowOptions();
  options.waitLimit = std::chrono::milliseconds(5000);
  app::MainWindow window(options);
  window.show();
  ASSERT_TRUE(connectToRouter(window));
  ASSERT_TRUE(blockSettingsFolder());
  ASSERT_FALSE(window.close());
  ASSERT_EQ(messages.size(), 1);

  bool closed = false;
  QElapsedTimer sinceClose;
  QTimer::singleShot(100, &window, [&] {
    sinceClose.start();
    closed = window.close();
  });
  window.controls().restartButton->click();
  ASSERT_TRUE(sinceClose.isValid()) << "the close never ran";
  EXPECT_LT(sinceClose.elapsed(), 1000) << "the wait outlived the window";
  EXPECT_TRUE(closed);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.routerControl().isConnected());
  EXPECT_EQ(messages.size(), 1) << texts().join("|").toStdString();
}

TEST_F(WindowTest, TwoWindowsClosedInTheSameSecondKeepBothTranscripts) {
  auto first = makeWindow();
  auto second = makeWindow();
  first->appendTranscript("first run");
  second->appendTranscript("second run");
  // Close both early in one second, so that their names are the same.
  while (std::chrono::system_clock::now().time_since_epoch() % std::chrono::seconds(1) >
         std::chrono::milliseconds(100)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(first->close());
  EXPECT_TRUE(second->close());

  QSet<QByteArray> contents;
  for (const QString& path : transcriptsIn(programFolder())) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    contents << file.readAll();
  }
  EXPECT_EQ(contents, (QSet<QByteArray>{"first run\r\n", "second run\r\n"}));
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowTest, TranscriptHoldsExactlyTheBytesReceived) {
  // NUL, 255, CR alone and LF alone; on the wire every 255 is doubled.
  const QByteArray odd = QByteArray(
                             "\xff"
                             "A") +
                         '\0' +
                         QByteArray(
                             "B\xff"
                             "C\rD\nE");
  QByteArray wire = odd;
  wire.replace("\xff", "\xff\xff");
  router.script().prompt = "[router /]$ ";
  auto window = makeWindow();
  ASSERT_TRUE(connectToRouter(*window));
  router.send(wire);
  ASSERT_TRUE(FakeRouter::waitFor([&] { return window->transcript().bytes().size() > 50; }));
  router.closeConnection();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return !window->routerControl().isConnected(); }));
  EXPECT_TRUE(window->close());

  const QStringList written = transcriptsIn(programFolder());
  ASSERT_EQ(written.size(), 1) << texts().join("|").toStdString();
  QFile file(written[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray expected = QByteArray("router login: \r\nPassword: \r\n[router /]$ \r\n") + odd +
                              "\r\n" + "\r\n";  // the end of the connection: an empty piece
  EXPECT_EQ(file.readAll().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WindowTest, TranscriptGoesToTheUsersFolderWhenTheProgramsCannotBeWritten) {
  // A file in place of the program's folder: not writable, even for root.
  ASSERT_TRUE(blockFolder(programFolder()));
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  const QStringList written = transcriptsIn(userDataFolder());
  ASSERT_EQ(written.size(), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Information);
  EXPECT_TRUE(messages[0].text.contains(written[0])) << messages[0].text.toStdString();
}

// A termination signal runs the close sequence (closeWithoutWindow) while
// the fallback notice of a close is open, or just after a close that wrote
// the transcript: the transcript is written once, never a "(2)" copy.
enum class SignalAt { NoticeOpen, AfterTheClose };

class WindowSignalDuringClose : public WindowTest,
                                public ::testing::WithParamInterface<SignalAt> {};

TEST_P(WindowSignalDuringClose, WritesTheTranscriptOnce) {
  // The program's folder cannot be written: a notice.
  ASSERT_TRUE(blockFolder(programFolder()));
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  app::MainWindow* shown = window.get();
  if (GetParam() == SignalAt::NoticeOpen) {
    app::routeMessages({[this, shown](const app::Message& m) {
      messages.append(m);
      if (m.icon == app::MessageIcon::Information) shown->closeWithoutWindow();
    }});
  }
  EXPECT_TRUE(window->close());
  if (GetParam() == SignalAt::AfterTheClose) window->closeWithoutWindow();
  EXPECT_EQ(transcriptsIn(userDataFolder()).size(), 1)
      << transcriptsIn(userDataFolder()).join("|").toStdString();
  EXPECT_EQ(messages.size(), 1) << texts().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signal, WindowSignalDuringClose,
                         ::testing::Values(SignalAt::NoticeOpen, SignalAt::AfterTheClose),
                         [](const auto& test) {
                           return std::string(test.param == SignalAt::NoticeOpen
                                                  ? "while_the_notice_is_open"
                                                  : "after_the_close");
                         });

// A close killed (SIGKILL, a power cut) while writing left its temporary
// file: the next close that writes in that folder removes it, and only it.
TEST_F(WindowTest, CloseRemovesTheTemporaryFileAKilledCloseLeft) {
  const QString stale = programFolder() + "/21.12.2009 14.05.33.txt.Ab3xYz";
  const QString users = programFolder() + "/poznamky.txt.zaloha";
  for (const QString& name : {stale, users}) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("router login: ");
  }
  // 0600 as the writer makes it; the user's file has the umask's mode.
  ASSERT_TRUE(QFile::setPermissions(stale, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ASSERT_TRUE(QFile::setPermissions(users, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(QFile::exists(stale));
  EXPECT_TRUE(QFile::exists(users));
  EXPECT_EQ(transcriptsIn(programFolder()).size(), 1);
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowTest, InstalledProgramWritesToTheUsersFolderWithoutANotice) {
  QDir(userDataFolder()).removeRecursively();  // a first close: the folder is made
  app::MainWindowOptions options = windowOptions();
  options.transcriptFolders->program = "/usr/bin/";
  for (int close = 1; close <= 2; ++close) {
    SCOPED_TRACE(close);
    app::MainWindow window(options);
    window.show();
    ASSERT_TRUE(connectToRouter(window));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    // Two closes within a second write the same name.
    EXPECT_FALSE(transcriptsIn(userDataFolder()).isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  }
}

TEST_F(WindowTest, WindowStaysOpenOnlyWhenNoFolderCanTakeTheTranscript) {
  ASSERT_TRUE(blockTranscriptFolders());
  auto window = makeWindow();
  window->show();
  ASSERT_TRUE(connectToRouter(*window));
  window->controls().jmeno->setText("správce");
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  // The login was stored before the transcript failed.
  const settings::LoadedLogin stored = settings::loadLogin();
  EXPECT_EQ(stored.host, "127.0.0.1");
  EXPECT_EQ(stored.user, "správce");
  // Once a folder can be written, the next close writes and ends.
  ASSERT_TRUE(QFile::remove(programFolder()));
  ASSERT_TRUE(QDir().mkpath(programFolder()));
  EXPECT_TRUE(window->close());
  EXPECT_EQ(transcriptsIn(programFolder()).size(), 1);
}

TEST_F(WindowTest, NoTranscriptWithoutAnythingReceived) {
  auto window = makeWindow();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(transcriptsIn(programFolder()).isEmpty());
  EXPECT_TRUE(transcriptsIn(userDataFolder()).isEmpty());
}

TEST_F(WindowTest, NoTranscriptAfterAnUnattendedRun) {
  auto window = makeWindow({"host.127.0.0.1", "pripoj"});
  EXPECT_EQ(window->commandLineStatus(), 0);
  EXPECT_FALSE(window->transcript().empty());
  window.reset();  // the unattended way out: no close sequence
  EXPECT_TRUE(transcriptsIn(programFolder()).isEmpty());
}

// A run that fails (the router hangs up after the login) leaves the window
// open; what is closed then is the person's to keep, the parameters are not.
struct CloseAfterRunCase {
  const char* name;
  std::function<void(app::MainWindow&)> typeInWindow;
  // Host, user, password at the next start; nullopt: nothing stored, the
  // file left byte for byte as it was.
  std::optional<QStringList> stored;
};

// The parameter interface is added beside WindowTest because that fixture derives from the plain
// Test class and has no parameter of its own.
class WindowCloseAfterRun : public WindowTest,
                            public ::testing::WithParamInterface<CloseAfterRunCase> {};

TEST_P(WindowCloseAfterRun, StoresTheWindowsFieldsOnlyWhenOneWasChanged) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("stored.lan", "stored-user", "stored-password"));
  const QByteArray before = settingsBytes();
  router.script().closeAfterLogin = true;
  {
    auto window =
        makeWindow({"host.127.0.0.1", "uziv.given-user", "heslo.given-password", "pripoj"});
    ASSERT_EQ(window->commandLineStatus(), 5);
    window->show();
    GetParam().typeInWindow(*window);
    EXPECT_TRUE(window->close());
  }
  if (!GetParam().stored) {
    EXPECT_EQ(settingsBytes(), before);
    return;
  }
  auto next = makeWindow();
  EXPECT_EQ((QStringList{next->controls().hostitel->text(), next->controls().jmeno->text(),
                         next->controls().heslo->text()}),
            *GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, WindowCloseAfterRun,
    ::testing::Values(CloseAfterRunCase{"nothing_changed", [](app::MainWindow&) {}, std::nullopt},
                      // The pair the window showed, not the loaded user with a new password.
                      CloseAfterRunCase{"password_typed",
                                        [](app::MainWindow& window) {
                                          window.controls().heslo->setText("typed-password");
                                        },
                                        QStringList{"127.0.0.1", "given-user", "typed-password"}},
                      CloseAfterRunCase{"host_typed_over_the_given_one",
                                        [](app::MainWindow& window) {
                                          window.controls().hostitel->setText("typed.lan");
                                        },
                                        QStringList{"typed.lan", "given-user", "given-password"}},
                      CloseAfterRunCase{"typed_back_to_the_given_text",
                                        [](app::MainWindow& window) {
                                          window.controls().jmeno->setText("other");
                                          window.controls().jmeno->setText("given-user");
                                        },
                                        std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// The window stays open after a failed run so that the user can see what
// went wrong: the close keeps the router's side of the run too.
TEST_F(WindowTest, AfterAFailedUnattendedRunTheCloseWritesTheWholeTranscript) {
  for (const bool usedAfterTheRun : {false, true}) {
    SCOPED_TRACE(usedAfterTheRun);
    router.script().closeAfterLogin = true;
    auto window = makeWindow({"host.127.0.0.1", "pripoj"});
    ASSERT_EQ(window->commandLineStatus(), 5);
    const QByteArray run = QByteArray::fromStdString(std::string(window->transcript().bytes()));
    ASSERT_TRUE(run.contains("Password: ")) << run.toStdString();
    window->show();
    QByteArray expected = run;
    if (usedAfterTheRun) {
      router.script().closeAfterLogin = false;
      window->controls().connectButton->click();
      ASSERT_TRUE(
          FakeRouter::waitFor([&] { return window->controls().restartButton->isEnabled(); }));
      expected += "router login: \r\nPassword: \r\n[router /]$ \r\n";
    }
    EXPECT_TRUE(window->close());
    const QStringList written = transcriptsIn(programFolder());
    ASSERT_EQ(written.size(), 1);
    QFile file(written[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    ASSERT_TRUE(QFile::remove(written[0]));
  }
}

// A stored value the start could not take is kept unless its field was
// typed into, and values of a newer version are kept in any case: one open
// and close must not lose a password sealed under a key that is away.
struct UnreadableAtStartCase {
  const char* name;
  std::vector<std::string> parameters;
  // Runs after the login is stored and before the window is made, so the window meets the damage
  // when it loads.
  std::function<void()> spoil;
  std::function<void(app::MainWindow&)> typeInWindow;
  // Runs after the close and before the final load, which then shows whether the kept password can
  // still be opened.
  std::function<void()> restore;
  QStringList stored;  // host, user, password loaded after the restore; no password: an error
  // Whether the password's line in the file must be the same before and after the close, byte for
  // byte.
  bool passwordLineKept;
};

class WindowWithUnreadableSettings : public WindowTest,
                                     public ::testing::WithParamInterface<UnreadableAtStartCase> {
 public:
  static QString keyAway() { return settingsFolder() + "/key.away"; }
  static void moveKeyAway() { ASSERT_TRUE(QFile::rename(settingsFolder() + "/key", keyAway())); }
  // No new key took its place: the password sealed under it still opens.
  static void bringKeyBack() {
    EXPECT_FALSE(QFile::exists(settingsFolder() + "/key"));
    QFile::remove(settingsFolder() + "/key");
    ASSERT_TRUE(QFile::rename(keyAway(), settingsFolder() + "/key"));
  }
  static void damaged() { damageStoredSettings(); }
  static void sealedByANewerVersion() {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains("Heslo=binary:01"));
    bytes.replace("Heslo=binary:01", "Heslo=binary:02");
    file.seek(0);
    file.write(bytes);
  }
};

// Returns the first line that starts with the name and an equals sign, without its line end, or an
// empty array if there is none. The equals sign keeps a longer name with the same beginning from
// matching.
QByteArray lineOf(const QByteArray& text, const QByteArray& name) {
  for (const QByteArray& line : text.split('\n'))
    if (line.startsWith(name + "=")) return line;
  return {};
}

// An entry that is not part of the login; the test requires it to come through the close unchanged
// in every case.
const QByteArray kNewerValue = "Port=string:434f4d33";

TEST_P(WindowWithUnreadableSettings, KeepsWhatWasNotTypedOver) {
  const UnreadableAtStartCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(storeLogin("router.lan", "správce", "heslo"));
  {
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    bytes.insert(bytes.indexOf('\n') + 1, kNewerValue + "\n");  // after the header
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  ASSERT_NO_FATAL_FAILURE(c.spoil());
  const QByteArray passwordLine = lineOf(settingsBytes(), "Heslo");
  {
    auto window = makeWindow(c.parameters);
    ASSERT_EQ(messages.size(), 1) << "the password that cannot be opened is reported";
    EXPECT_EQ(window->controls().hostitel->text(), "router.lan");
    window->show();
    c.typeInWindow(*window);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.size(), 1) << texts().join("|").toStdString();
  }
  const QByteArray after = settingsBytes();
  EXPECT_TRUE(after.contains("\n" + kNewerValue + "\n")) << after.toStdString();
  EXPECT_EQ(lineOf(after, "Heslo") == passwordLine, c.passwordLineKept);

  ASSERT_NO_FATAL_FAILURE(c.restore());
  QStringList loaded;
  try {
    const settings::LoadedLogin login = settings::loadLogin();
    loaded = {QString::fromStdString(login.host.value_or("-")),
              QString::fromStdString(login.user.value_or("-")),
              QString::fromStdString(login.password.value_or("-"))};
  } catch (const settings::LoadError& e) {
    loaded = {QString::fromStdString(e.partial().host.value_or("-")),
              QString::fromStdString(e.partial().user.value_or("-"))};
  }
  EXPECT_EQ(loaded, c.stored);
}

const auto kNothingTyped = [](app::MainWindow&) {};
const auto kHostTyped = [](app::MainWindow& window) {
  window.controls().hostitel->setText("typed.lan");
};
const auto kPasswordTyped = [](app::MainWindow& window) {
  window.controls().heslo->setText("nové");
};
const auto kNothingToRestore = [] {};

INSTANTIATE_TEST_SUITE_P(
    Closes, WindowWithUnreadableSettings,
    ::testing::Values(UnreadableAtStartCase{"key_away_nothing_typed",
                                            {},
                                            WindowWithUnreadableSettings::moveKeyAway,
                                            kNothingTyped,
                                            WindowWithUnreadableSettings::bringKeyBack,
                                            {"router.lan", "správce", "heslo"},
                                            true},
                      UnreadableAtStartCase{"key_away_host_typed",
                                            {},
                                            WindowWithUnreadableSettings::moveKeyAway,
                                            kHostTyped,
                                            WindowWithUnreadableSettings::bringKeyBack,
                                            {"typed.lan", "správce", "heslo"},
                                            true},
                      UnreadableAtStartCase{"key_away_password_typed",
                                            {},
                                            WindowWithUnreadableSettings::moveKeyAway,
                                            kPasswordTyped,
                                            kNothingToRestore,
                                            {"router.lan", "správce", "nové"},
                                            false},
                      UnreadableAtStartCase{"newer_version_host_typed",
                                            {},
                                            WindowWithUnreadableSettings::sealedByANewerVersion,
                                            kHostTyped,
                                            kNothingToRestore,
                                            {"typed.lan", "správce"},
                                            true},
                      // The unattended run stops at the damaged password and leaves the
                      // window: the host and the user that were read are what it shows.
                      UnreadableAtStartCase{"damaged_password_after_parameters_password_typed",
                                            {"pripoj"},
                                            WindowWithUnreadableSettings::damaged,
                                            kPasswordTyped,
                                            kNothingToRestore,
                                            {"router.lan", "správce", "nové"},
                                            false},
                      UnreadableAtStartCase{"damaged_password_after_parameters_host_typed",
                                            {"pripoj"},
                                            WindowWithUnreadableSettings::damaged,
                                            kHostTyped,
                                            kNothingToRestore,
                                            {"typed.lan", "správce"},
                                            true}),
    [](const auto& test) { return std::string(test.param.name); });

// A store the load cannot read at all (not a settings file, larger than
// one can be, another user's): a close with nothing typed leaves it byte for
// byte, and makes no key for a password it never read.
struct StoreNotReadCase {
  const char* name;
  QByteArray bytes;
  bool anotherUsers;
};

void PrintTo(const StoreNotReadCase& c, std::ostream* os) { *os << c.name; }

class WindowWithAStoreNotRead : public WindowTest,
                                public ::testing::WithParamInterface<StoreNotReadCase> {};

TEST_P(WindowWithAStoreNotRead, LeavesItWholeWhenNothingWasTyped) {
  const StoreNotReadCase& c = GetParam();
  if (c.anotherUsers && ::geteuid() != 0) GTEST_SKIP() << "only root gives a file away";
  ASSERT_TRUE(QDir().mkpath(settingsFolder()));
  ASSERT_TRUE(QFile::setPermissions(settingsFolder(),
                                    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const QString path = settingsFile();
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(c.bytes), c.bytes.size());
  }
  constexpr uint kNobody = 65534;
  if (c.anotherUsers) {
    ASSERT_EQ(::chown(path.toLocal8Bit().constData(), kNobody, kNobody), 0);
  }
  {
    auto window = makeWindow();
    ASSERT_EQ(messages.size(), 1) << "the load says that it cannot read the store";
    EXPECT_EQ(window->controls().hostitel->text(), "192.168.1.1");
    window->show();
    EXPECT_TRUE(window->close());
  }
  EXPECT_EQ(messages.size(), 1) << texts().join("|").toStdString();
  const QByteArray after = settingsBytes();
  EXPECT_TRUE(after == c.bytes) << "written over: " << after.left(120).toStdString();
  EXPECT_EQ(QDir(settingsFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .join(" ")
                .toStdString(),
            "settings");
  if (c.anotherUsers) {
    EXPECT_EQ(QFileInfo(path).ownerId(), kNobody);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Closes, WindowWithAStoreNotRead,
    ::testing::Values(
        // Another program's settings under our name.
        StoreNotReadCase{"not_a_settings_file", "[Ostrel]\r\nIP=10.0.0.1\r\nuser=admin\r\n", false},
        StoreNotReadCase{"larger_than_the_limit", "# " + QByteArray(64 * 1024, 'x') + "\n", false},
        StoreNotReadCase{"another_users", "# left by another user\n", true}),
    [](const auto& test) { return std::string(test.param.name); });

// Bytes a field cannot show as text (Windows-1250 here) go back as they came.
TEST_F(WindowTest, AStoredPasswordTheFieldCannotShowIsStoredBackUnchanged) {
  settings::storeLogin({"router.lan", "admin", "t\xe1jn\xe9"});
  {
    auto window = makeWindow();
    ASSERT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
    window->controls().jmeno->setText("správce");
    EXPECT_TRUE(window->close());
  }
  const settings::LoadedLogin loaded = settings::loadLogin();
  EXPECT_EQ(loaded.user, "správce");
  EXPECT_EQ(loaded.password, "t\xe1jn\xe9");
}

TEST_F(WindowTest, AParametersBytesReachTheRouterUntilTheFieldIsRetyped) {
  // Windows-1250: no valid UTF-8, so the field cannot show it as it is.
  const std::string password = "t\xe1jn\xe9";
  auto window = makeWindow({"host.127.0.0.1", "heslo." + password, "pripoj"});
  ASSERT_EQ(window->commandLineStatus(), 0);
  ASSERT_GE(router.lines().size(), 2);
  EXPECT_EQ(router.lines()[1].toStdString(), password);

  window->routerControl().disconnectFromRouter();
  window->controls().heslo->setText("nové");
  window->controls().connectButton->click();
  ASSERT_TRUE(FakeRouter::waitFor([&] { return router.lines().size() >= 7; }));
  EXPECT_EQ(router.lines()[6], QStringLiteral("nové").toLocal8Bit());
}

}  // namespace
