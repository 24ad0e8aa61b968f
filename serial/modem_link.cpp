#include "serial/modem_link.h"

#include <QByteArray>
#include <QSerialPort>

#include "serial/serial_device.h"

namespace serial {
namespace {

// V.250: a command line ends with a carriage return.
const QByteArray kEchoOff("ATE0\r");
constexpr int kWriteLimitPerByteMs = 100;
constexpr int kWriteLimitExtraMs = 1000;
// Bounds what is held of the modem's answers between two deliveries.
constexpr qint64 kInputBufferBytes = 1024;

bool isReadFailure(QSerialPort::SerialPortError error) {
  return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

}  // namespace

ModemLink::ModemLink(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
  connect(port_, &QSerialPort::readyRead, this, &ModemLink::discardArrived);
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    if (isReadFailure(error)) lineFailed();
  });
}

ModemLink::~ModemLink() { close(); }

void ModemLink::open(const QString& port) {
  // Once open, the link stays on its port whatever is asked for, until closed.
  if (!isOpen()) openDevice(port);
  sendEchoOff();
}

void ModemLink::openDevice(const QString& port) {
  const std::string path = device::pathFor(port.toLocal8Bit().toStdString());
  port_->setPortName(QString::fromLocal8Bit(path.c_str()));
  port_->setBaudRate(QSerialPort::Baud38400);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  port_->setReadBufferSize(kInputBufferBytes);
  // QSerialPort opens exclusively: on Windows by sharing nothing, on Unix by
  // a lock file and TIOCEXCL.
  if (!port_->open(QIODevice::ReadWrite)) {
    const long lastError = device::lastError();
    const bool inUse = port_->error() == QSerialPort::PermissionError;
    port_->clearError();
    throw SerialError("Unable to open com port " +
                      device::describe(device::openFailureCode(path, inUse, lastError)));
  }
  // A device without modem-control lines (a pseudo-terminal) refuses these;
  // it then has no DTR or RTS to hold inactive.
  port_->setDataTerminalReady(false);
  port_->setRequestToSend(false);
  port_->clearError();
  openPort_ = port;
  held_ = true;
  lineFailure_.reset();
}

void ModemLink::sendEchoOff() {
  if (lineFailure_)
    throw SerialError("WriteFile function failed " + device::describe(*lineFailure_));
  const int timeLimitMs =
      kWriteLimitPerByteMs * static_cast<int>(kEchoOff.size()) + kWriteLimitExtraMs;
  port_->write(kEchoOff);
  if (port_->waitForBytesWritten(timeLimitMs) || port_->bytesToWrite() == 0) return;
  const QSerialPort::SerialPortError error = port_->error();
  long code = device::lastError();
  port_->clearError();
  // What the time limit cut off is dropped, here and in the driver, so that it
  // is not sent later. A failed line refuses the flush too, and tells why:
  // QSerialPort may have seen the failure in poll() alone, without a call
  // that left the system's code.
  if (port_->isOpen() && !port_->clear(QSerialPort::Output)) code = device::lastError();
  port_->clearError();
  if (error == QSerialPort::TimeoutError) return;
  if (lineFailure_) code = *lineFailure_;  // the failure closed the port meanwhile
  throw SerialError("WriteFile function failed " + device::describe(code));
}

void ModemLink::close() {
  if (port_->isOpen()) port_->close();
  port_->clearError();
  openPort_.clear();
  held_ = false;
  lineFailure_.reset();
}

bool ModemLink::isOpen() const { return held_; }

QString ModemLink::openPort() const { return held_ ? openPort_ : QString(); }

void ModemLink::discardArrived() {
  try {
    port_->skip(port_->bytesAvailable());
  } catch (...) {
    // Never shown: the link stops listening until it is opened again.
    lineFailed();
  }
}

void ModemLink::lineFailed() {
  // The flush below reports its own failure, which comes back here.
  if (!port_->isOpen() || lineFailure_) return;
  lineFailure_ = 0;
  // A failed line (a hung-up or unplugged device) stays readable to poll(),
  // and an open QSerialPort would report the failed read again and again; it
  // is closed, and the link stays on the port, failed, until closed itself.
  // QSerialPort may have learnt of the failure from poll() alone; the flush
  // asks the system, which tells why.
  long code = device::lastError();
  port_->clearError();
  if (!port_->clear(QSerialPort::Input)) code = device::lastError();
  port_->close();
  port_->clearError();
  lineFailure_ = code;
}

}  // namespace serial
