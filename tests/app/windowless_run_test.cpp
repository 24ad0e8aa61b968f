// The unattended run that nobody can see: the window's creation steps with
// no window, against the scripted router.
#include <gmock/gmock.h>

#include <QApplication>
#include <QFile>
#include <algorithm>

#include "app/windowless_run.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;

class WindowlessTest : public WindowTest {
 protected:
  int runWithoutWindow(const std::vector<std::string>& parameters) {
    return app::runWithoutWindow(cmdline::invocationOf(parameters), {router.port(), 2000ms});
  }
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
  const QByteArray before = settingsBytes();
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

// A run that leaves any field to the store needs it whole.
TEST_F(WindowlessTest, DamagedSettingsAreStatusOneBeforeAnyParameterRuns) {
  for (const std::vector<std::string>& parameters :
       {std::vector<std::string>{"host.127.0.0.1", "pripoj"},
        std::vector<std::string>{"host.127.0.0.1", "uziv.given", "pripoj"},
        std::vector<std::string>{"uziv.given", "heslo.given", "pripoj"}}) {
    SCOPED_TRACE(parameters[0] + " " + parameters[1]);
    ASSERT_NO_FATAL_FAILURE(storeLogin("stored.lan", "u", "p"));
    ASSERT_NO_FATAL_FAILURE(damageStoredSettings());
    messages.clear();  // the window that stored it loaded the damage before
    EXPECT_EQ(runWithoutWindow(parameters), 1);
    ASSERT_EQ(messages.size(), 1) << texts().join("|").toStdString();
    EXPECT_EQ(router.connections(), 0);
  }
}

// Given the whole login, the run needs nothing stored: the damage is one
// line on standard error, the run goes on, the store stays byte for byte.
TEST_F(WindowlessTest, DamagedSettingsDoNotStopARunGivenEveryField) {
  ASSERT_NO_FATAL_FAILURE(storeLogin("stored.lan", "u", "p"));
  ASSERT_NO_FATAL_FAILURE(damageStoredSettings());
  const QByteArray before = settingsBytes();
  ASSERT_FALSE(before.isEmpty());
  ::testing::internal::CaptureStderr();
  const int status =
      runWithoutWindow({"host.127.0.0.1", "uziv.given", "heslo.secret", "pripoj"});
  const std::string standardError = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(router.lines(), (QList<QByteArray>{"given", "secret", "killall dial",
                                               "killall pppd", "dial &"}));
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
  EXPECT_EQ(std::count(standardError.begin(), standardError.end(), '\n'), 1) << standardError;
  EXPECT_THAT(standardError, ::testing::StartsWith("Ostrel_CDMA: "));
  EXPECT_THAT(standardError, ::testing::HasSubstr("heslo nelze"));
  EXPECT_EQ(settingsBytes(), before);
}

}  // namespace
