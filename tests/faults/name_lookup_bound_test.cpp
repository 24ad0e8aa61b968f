// Connecting to a name whose name server never answers, run inside the
// namespace of with_silent_resolver.sh: the look-up is inside the 10 s
// bound, the event loop runs meanwhile, closing the window ends it, and an
// unattended run ends with status 2 in that time.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QUdpSocket>

#include "../app/window_fixture.h"
#include "app/window/bitmap_button.h"
#include "fake_router_window.h"
#include "responsiveness_probe.h"

namespace {

using namespace std::chrono_literals;

constexpr qint64 kLimitMs = router::kConnectTimeoutMs;
constexpr qint64 kSlackMs = 1500;  // the process's start and end

class SilentNameServer : public WindowTest {
 protected:
  void SetUp() override {
    if (qgetenv("SILENT_RESOLVER").isEmpty())
      GTEST_SKIP() << "needs the silent name server (with_silent_resolver.sh)";
    WindowTest::SetUp();
    // Bound and never read: queries reach it and get no answer, not even a
    // refusal.
    ASSERT_TRUE(server.bind(QHostAddress(QString::fromLocal8Bit(qgetenv("SILENT_RESOLVER"))), 53));
  }

  QUdpSocket server;
  const QString name = QString::fromLocal8Bit(qgetenv("SILENT_NAME"));
};

TEST_F(SilentNameServer, ConnectingEndsAtTheLimitWhileTheEventLoopRuns) {
  testing_support::FakeRouterWindow window;
  window.hostText = name;
  router::TelnetClient client;
  router::RouterControl control(window, client);
  // "&Spojit" pressed again meanwhile: the message at once, and the first
  // attempt goes on untouched.
  int messagesAtSecondPress = -1;
  QTimer::singleShot(300, &control, [&] {
    EXPECT_FALSE(control.connectToRouter());
    messagesAtSecondPress = window.connectionMessages;
  });
  QElapsedTimer elapsed;
  elapsed.start();
  faults::ResponsivenessProbe probe;
  const bool connected = control.connectToRouter();
  const qint64 gap = probe.longestGapMs();
  EXPECT_FALSE(connected);
  EXPECT_GE(elapsed.elapsed(), kLimitMs - 100);
  EXPECT_LE(elapsed.elapsed(), kLimitMs + 500);
  EXPECT_LT(gap, 500);
  EXPECT_EQ(messagesAtSecondPress, 1);
  EXPECT_EQ(window.connectionMessages, 2);
  EXPECT_EQ(control.connectionFailure(), "Název routeru se nepodařilo vyhledat do 10 s.");
}

TEST_F(SilentNameServer, ClosingTheWindowEndsTheConnecting) {
  std::unique_ptr<app::MainWindow> window = makeWindow();
  window->show();
  window->controls().hostitel->setText(name);
  QTimer::singleShot(300, window.get(), [&] { window->close(); });
  QElapsedTimer elapsed;
  elapsed.start();
  window->controls().connectButton->click();
  // Well inside the look-up's 10 s: the close (which stores the login, with
  // its flushes to disk) ended the attempt. The event loop's gaps while
  // connecting are the test above's.
  EXPECT_LT(elapsed.elapsed(), 5000);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages.isEmpty()) << texts().join("|").toStdString();
}

TEST_F(SilentNameServer, UnattendedRunEndsWithStatus2WithinTheLimit) {
  const QString program = QString::fromLocal8Bit(qgetenv("OSTREL_PROGRAM"));
  ASSERT_FALSE(program.isEmpty()) << "OSTREL_PROGRAM names the program";
  QProcess run;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(display);
  environment.insert("HOME", home.path());
  environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
  run.setProcessEnvironment(environment);
  QElapsedTimer elapsed;
  elapsed.start();
  run.start(program, {"host." + name, "uziv.admin", "heslo.secret", "pripoj"});
  ASSERT_TRUE(run.waitForFinished(int(kLimitMs * 6)));
  const QByteArray err = run.readAllStandardError();
  EXPECT_EQ(run.exitCode(), 2) << err.toStdString();
  // Ended, not only reported: the resolver's own 60 s are not waited for.
  EXPECT_LE(elapsed.elapsed(), kLimitMs + kSlackMs);
  EXPECT_TRUE(err.contains("Vypršel čas spojení")) << err.toStdString();
  EXPECT_TRUE(err.contains("Ostrel_CDMA: " + name.toLocal8Bit() +
                           ": Název routeru se nepodařilo vyhledat do 10 s."))
      << err.toStdString();
}

}  // namespace
