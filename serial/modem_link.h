#pragma once
// The modem's serial port: opened at 38400 8N1 without flow control, DTR
// and RTS inactive; opening sends the echo-off command.
#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>

class QSerialPort;

namespace serial {

class SerialError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ModemLink : public QObject {
  Q_OBJECT
 public:
  explicit ModemLink(QObject* parent = nullptr);
  ~ModemLink() override;

  // Opens `port` (a port name such as "COM3" or "ttyUSB0", or a device path)
  // unless already open, then writes "ATE0\r". Throws SerialError with
  // "Unable to open com port ..." or "WriteFile function failed ...".
  void open(const QString& port);
  void close();  // harmless when closed
  bool isOpen() const;
  QString openPort() const;  // the port it is open on

 private:
  void openDevice(const QString& port);
  void sendEchoOff();
  void discardArrived();  // what the modem sends is not used
  void lineFailed();

  QSerialPort* port_;
  QString openPort_;
  bool held_ = false;                // opened, and not closed since (the line may have failed)
  std::optional<long> lineFailure_;  // the system's code once the line has failed
};

}  // namespace serial
