#include "serial/modem_link.h"

#include <QByteArray>
#include <QSerialPort>
#include <QSocketNotifier>
#include <cstdint>
#include <type_traits>

#include "serial/serial_device.h"

namespace serial {
namespace {

// V.250: a command line ends with a carriage return.
const QByteArray kEchoOff("ATE0\r");
constexpr int kWriteLimitPerByteMs = 100;
constexpr int kWriteLimitExtraMs = 1000;
// Bounds what is held of the modem's answers between two deliveries.
constexpr qint64 kInputBufferBytes = 1024;

template <typename Handle>
std::intptr_t systemHandle(Handle handle) {
  if constexpr (std::is_pointer_v<Handle>)
    return reinterpret_cast<std::intptr_t>(handle);
  else
    return static_cast<std::intptr_t>(handle);
}

bool isReadFailure(QSerialPort::SerialPortError error) {
  return error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
}

}  // namespace

ModemLink::ModemLink(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
  connect(port_, &QSerialPort::readyRead, this, &ModemLink::discardArrived);
  connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
    if (isReadFailure(error)) stopDelivery();
  });
}

ModemLink::~ModemLink() { close(); }

void ModemLink::open(const QString& port) {
  // Once open, the link stays on its port whatever is asked for, until closed.
  if (!port_->isOpen()) openDevice(port);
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
  delivering_ = true;
}

void ModemLink::sendEchoOff() {
  // Written past QSerialPort's own buffer, so that what the time limit cuts
  // off is dropped and not sent later.
  const int timeLimitMs =
      kWriteLimitPerByteMs * static_cast<int>(kEchoOff.size()) + kWriteLimitExtraMs;
  const long error = device::writeWithin(systemHandle(port_->handle()), kEchoOff.constData(),
                                         static_cast<std::size_t>(kEchoOff.size()), timeLimitMs);
  if (error != 0) throw SerialError("WriteFile function failed " + device::describe(error));
}

void ModemLink::close() {
  if (port_->isOpen()) port_->close();
  port_->clearError();
  openPort_.clear();
  delivering_ = false;
}

bool ModemLink::isOpen() const { return port_->isOpen(); }

QString ModemLink::openPort() const { return port_->isOpen() ? openPort_ : QString(); }

void ModemLink::discardArrived() {
  if (!delivering_) return;
  try {
    port_->skip(port_->bytesAvailable());
  } catch (...) {
    // Never shown: the link just stops listening until it is opened again.
    stopDelivery();
  }
}

void ModemLink::stopDelivery() {
  delivering_ = false;
  // The flag alone is not enough where QSerialPort watches the line with a
  // socket notifier (Unix): a line that has failed (a hung-up or unplugged
  // device) stays readable to poll(), and QSerialPort would report the failed
  // read again and again. Its read watcher is switched off; closing the port
  // drops it, and the next open makes a new one.
  for (QSocketNotifier* watcher : port_->findChildren<QSocketNotifier*>())
    if (watcher->type() == QSocketNotifier::Read) watcher->setEnabled(false);
}

}  // namespace serial
