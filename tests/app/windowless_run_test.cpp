// The unattended run that nobody can see: the window's creation steps with
// no window, against the scripted router.
#include <QApplication>
#include <QFile>

#include "app/windowless_run.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;

class WindowlessTest : public WindowTest {
 protected:
  // Adds the scripted router's port, so a test steers the run by its parameters and by what it
  // stored before the call.
  int runWithoutWindow(const std::vector<std::string>& parameters) {
    return app::runWithoutWindow(parameters, {router.port(), 2000ms});
  }

  static QString settingsFile() { return settingsFolder() + "/settings"; }
};

TEST_F(WindowlessTest, RestartsWithTheStoredLoginAndBuildsNoWidget) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("stored.lan", "stored-user", "stored-password"));
  // The host parameter replaces stored.lan, which would lead away from the scripted router. The
  // user name and password still come from the store, as the first two lines received show.
  EXPECT_EQ(runWithoutWindow({"host.127.0.0.1", "pripoj"}), 0);
  EXPECT_EQ(router.lines(), (QList<QByteArray>{"stored-user", "stored-password", "killall dial",
                                               "killall pppd", "dial &"}));
  EXPECT_TRUE(QApplication::allWidgets().isEmpty());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(WindowlessTest, ParametersOverrideTheStoredLoginAndAreNotStored) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("stored.lan", "stored-user", "stored-password"));
  // Read before the run so that a rewrite shows up in the comparison at the end. A file that
  // cannot be opened gives an empty array, and the check that follows stops there, since two empty
  // reads would otherwise pass as unchanged.
  const QByteArray before = [&] {
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_FALSE(before.isEmpty());
  // A password that is no valid UTF-8 goes out byte for byte.
  EXPECT_EQ(runWithoutWindow({"host.127.0.0.1", "uziv.given", "heslo.t\xe1jn\xe9", "odpoj"}), 0);
  EXPECT_EQ(router.lines(),
            (QList<QByteArray>{"given", "t\xe1jn\xe9", "killall dial", "killall pppd"}));
  QFile file(settingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

TEST_F(WindowlessTest, FieldsAloneConnectToNothingAndStoreNothing) {
  // This test stores no login itself, so a settings file found afterwards would point to the run.
  EXPECT_EQ(runWithoutWindow({"uziv.x"}), 0);
  EXPECT_EQ(router.connections(), 0);
  EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(WindowlessTest, FailuresEndWithTheirStatusAndMessage) {
  router.script().closeAfterLogin = true;
  EXPECT_EQ(runWithoutWindow({"host.127.0.0.1", "pripoj", "odpoj"}), 5);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  // One connection for two actions: once the restart had failed, the stop did not try the router
  // again.
  EXPECT_EQ(router.connections(), 1);
}

TEST_F(WindowlessTest, DamagedSettingsAreStatusOneBeforeAnyParameterRuns) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("stored.lan", "u", "p"));
  ASSERT_NO_FATAL_FAILURE(damageStoredSettings());
  // These parameters would be enough for a restart, so status 1 without a connection shows that
  // the settings are read first.
  EXPECT_EQ(runWithoutWindow({"host.127.0.0.1", "pripoj"}), 1);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(router.connections(), 0);
}

}  // namespace
