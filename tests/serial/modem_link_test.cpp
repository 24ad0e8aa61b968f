// The modem link against a pseudo-terminal standing in for the modem.
#include "serial/modem_link.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "line_requests.h"
#include "pty_modem.h"

namespace {

const std::string kEchoOff = "ATE0\r";

class ModemLinkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Socket notifiers need an application's event dispatcher; it lives for
    // the whole test program.
    static int argc = 1;
    static char name[] = "modem_link_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // Runs the event loop until `done` holds or `limitMs` has passed.
  static bool runEventsUntil(const std::function<bool()>& done, int limitMs = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > limitMs) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(1);
    }
    return true;
  }
  static void runEventsFor(int ms) {
    runEventsUntil([] { return false; }, ms);
  }

  // Processor time the program uses while its event loop waits `ms`.
  static double cpuMsWhileWaiting(int ms) {
    const auto cpuNow = [] {
      timespec now{};
      ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
      return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    };
    const double before = cpuNow();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return cpuNow() - before;
  }

  // The kernel hands what the master wrote on to the slave a moment later,
  // so an empty queue right away proves nothing: give it that moment first.
  static bool allReadBy(const PtyModem& modem) {
    runEventsFor(300);
    return runEventsUntil([&] { return modem.unreadBySlave() == 0; });
  }

  static std::string openFailure(int code) {
    return "Unable to open com port (error code: " + std::to_string(code) + ", " +
           std::strerror(code) + ")";
  }
  // The error a call to open() raised, or "" when it raised none.
  static std::string errorOf(serial::ModemLink& link, const std::string& port) {
    try {
      link.open(QString::fromStdString(port));
    } catch (const serial::SerialError& e) {
      return e.what();
    }
    return {};
  }
};

TEST_F(ModemLinkTest, OpenSendsTheEchoOffCommandOnce) {
  PtyModem modem;
  serial::ModemLink link;
  link.open(QString::fromStdString(modem.path()));
  EXPECT_EQ(modem.readSent(), kEchoOff);
  EXPECT_TRUE(link.isOpen());
  EXPECT_EQ(link.openPort().toStdString(), modem.path());
}

TEST_F(ModemLinkTest, OpenSetsTheModemLineUp) {
  PtyModem modem;
  serial::ModemLink link;
  link.open(QString::fromStdString(modem.path()));
  termios line{};
  ASSERT_EQ(::tcgetattr(modem.slave(), &line), 0);
  EXPECT_EQ(::cfgetispeed(&line), static_cast<speed_t>(B38400));
  EXPECT_EQ(::cfgetospeed(&line), static_cast<speed_t>(B38400));
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(line.c_cflag & PARENB) << "parity";
  EXPECT_FALSE(line.c_cflag & CSTOPB) << "two stop bits";
  EXPECT_FALSE(line.c_cflag & CRTSCTS) << "RTS/CTS flow control";
  EXPECT_FALSE(line.c_iflag & (IXON | IXOFF)) << "XON/XOFF flow control";
  // Binary: the bytes pass unchanged both ways, a read returns what is there.
  EXPECT_FALSE(line.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(line.c_oflag & OPOST);
  EXPECT_FALSE(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP));
  EXPECT_EQ(line.c_cc[VMIN], 0);
  EXPECT_EQ(line.c_cc[VTIME], 0);
}

// A pseudo-terminal has no modem-control lines: what the link asks of them is
// read from its requests to the system.
TEST_F(ModemLinkTest, OpenAsksForDtrAndRtsInactive) {
  PtyModem modem;
  serial::ModemLink link;
  link.open(QString::fromStdString(modem.path()));
  link.open(QString::fromStdString(modem.path()));  // sent again: the lines stay as they are
  for (const auto& [line, bit] : {std::pair{"DTR", TIOCM_DTR}, std::pair{"RTS", TIOCM_RTS}}) {
    EXPECT_EQ(line_requests::lastAskedState(modem.path(), bit), "inactive") << line;
  }
}

TEST_F(ModemLinkTest, OpenWhileOpenSendsAgainOnTheFirstPort) {
  PtyModem first, other;
  serial::ModemLink link;
  link.open(QString::fromStdString(first.path()));
  link.open(QString::fromStdString(other.path()));
  EXPECT_EQ(first.readSent(), kEchoOff + kEchoOff);
  EXPECT_EQ(other.readSent(200), "");
  EXPECT_EQ(link.openPort().toStdString(), first.path());
}

TEST_F(ModemLinkTest, CloseReleasesThePortAndMayBeRepeated) {
  PtyModem modem;
  serial::ModemLink never;
  never.close();
  EXPECT_FALSE(never.isOpen());

  serial::ModemLink link;
  link.open(QString::fromStdString(modem.path()));
  link.close();
  link.close();
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(link.openPort(), QString());
  // Closed for real: another link gets the port.
  serial::ModemLink next;
  EXPECT_EQ(errorOf(next, modem.path()), "");
  EXPECT_EQ(modem.readSent(), kEchoOff + kEchoOff);
}

TEST_F(ModemLinkTest, ChoiceTakesEffectAtTheNextOpenAfterClose) {
  PtyModem first, other;
  serial::ModemLink link;
  link.open(QString::fromStdString(first.path()));
  link.close();
  link.open(QString::fromStdString(other.path()));
  EXPECT_EQ(other.readSent(), kEchoOff);
  EXPECT_EQ(link.openPort().toStdString(), other.path());
}

TEST_F(ModemLinkTest, WhatTheModemSendsIsReadAndDropped) {
  PtyModem modem;
  serial::ModemLink link;
  link.open(QString::fromStdString(modem.path()));
  ASSERT_EQ(modem.readSent(), kEchoOff);
  // More than the link holds between deliveries: a link that stopped
  // reading would leave the rest in the slave's queue.
  const std::string answers(3000, 'O');
  ASSERT_EQ(modem.answer(answers), answers.size());
  EXPECT_TRUE(allReadBy(modem)) << modem.unreadBySlave() << " bytes left unread";
  EXPECT_EQ(modem.readSent(100), "") << "nothing goes back to the modem";
  EXPECT_TRUE(link.isOpen());
}

struct OpenFailureCase {
  const char* what;
  const char* port;
  int code;
};

void PrintTo(const OpenFailureCase& c, std::ostream* out) { *out << c.port; }

class ModemLinkOpenFailureTest : public ModemLinkTest,
                                 public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(ModemLinkOpenFailureTest, ReportsTheSystemsReason) {
  serial::ModemLink link;
  EXPECT_EQ(errorOf(link, GetParam().port), openFailure(GetParam().code));
  EXPECT_FALSE(link.isOpen());
  EXPECT_EQ(link.openPort(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ModemLinkOpenFailureTest,
    ::testing::Values(OpenFailureCase{"MissingDevicePath", "/dev/ostrel-no-such-tty", ENOENT},
                      OpenFailureCase{"MissingPortName", "ostrel-no-such-tty", ENOENT},
                      OpenFailureCase{"NotATerminal", "/dev/null", ENOTTY}),
    [](const auto& test) { return std::string(test.param.what); });

TEST_F(ModemLinkTest, PortHeldByAnotherIsRefusedUntilReleased) {
  PtyModem modem;
  serial::ModemLink holder, second;
  holder.open(QString::fromStdString(modem.path()));
  EXPECT_EQ(errorOf(second, modem.path()), openFailure(EBUSY));
  EXPECT_FALSE(second.isOpen());
  EXPECT_TRUE(holder.isOpen());
  EXPECT_EQ(modem.readSent(), kEchoOff) << "the refused open sends nothing";

  holder.close();
  EXPECT_EQ(errorOf(second, modem.path()), "");
  EXPECT_EQ(modem.readSent(), kEchoOff);
}

TEST_F(ModemLinkTest, WriteThatRunsIntoTheTimeLimitEndsQuietlyAndIsDropped) {
  PtyModem modem;
  serial::ModemLink link;
  link.open(QString::fromStdString(modem.path()));
  modem.fillLine();

  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(errorOf(link, modem.path()), "");
  const qint64 took = clock.elapsed();
  // 100 ms for each of the 5 bytes plus 1000 ms.
  EXPECT_GE(took, 1400);
  EXPECT_LT(took, 10000);
  EXPECT_TRUE(link.isOpen());

  // Once the line is free again the cut-off command does not follow late.
  runEventsFor(100);
  const std::string sent = modem.readSent();
  runEventsFor(100);
  const std::string later = sent + modem.readSent(100);
  EXPECT_EQ(later.rfind("ATE0"), 0u);
}

// The dead line noticed by the event loop first, or first met by the write.
TEST_F(ModemLinkTest, HungUpLineFailsTheWriteAndKeepsThePortOpen) {
  for (const bool eventLoopFirst : {true, false}) {
    SCOPED_TRACE(eventLoopFirst ? "noticed while waiting" : "met by the write");
    PtyModem modem;
    serial::ModemLink link;
    link.open(QString::fromStdString(modem.path()));
    ASSERT_EQ(modem.readSent(), kEchoOff);
    modem.hangUp();
    // The failed read is swallowed, once: the dead line does not keep the
    // program busy reporting it over and over.
    if (eventLoopFirst) {
      EXPECT_LT(cpuMsWhileWaiting(300), 100);
    }
    EXPECT_TRUE(link.isOpen());

    EXPECT_EQ(errorOf(link, modem.path()),
              "WriteFile function failed (error code: " + std::to_string(EIO) + ", " +
                  std::strerror(EIO) + ")");
    EXPECT_TRUE(link.isOpen());
    EXPECT_LT(cpuMsWhileWaiting(300), 100);
    link.close();
    EXPECT_FALSE(link.isOpen());
  }
}

TEST_F(ModemLinkTest, ReopenAfterAFailedLineReadsAgain) {
  PtyModem gone, modem;
  serial::ModemLink link;
  link.open(QString::fromStdString(gone.path()));
  gone.hangUp();
  runEventsFor(100);
  link.close();

  link.open(QString::fromStdString(modem.path()));
  ASSERT_EQ(modem.readSent(), kEchoOff);
  const std::string answers(3000, 'O');
  ASSERT_EQ(modem.answer(answers), answers.size());
  EXPECT_TRUE(allReadBy(modem)) << modem.unreadBySlave() << " bytes left unread";
}

}  // namespace
