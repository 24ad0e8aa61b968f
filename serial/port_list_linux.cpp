#include <QSerialPortInfo>

#include "serial/port_list.h"
#include "serial/port_names.h"

namespace serial {

namespace {

bool isUsbModem(const std::string& name) {
  return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

}  // namespace

std::vector<std::string> listSerialPorts() {
  // Qt lists the terminals with hardware behind them, a "ttyS" slot only when
  // its UART exists.
  std::vector<std::string> ports;
  for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
    ports.push_back(port.portName().toStdString());
  sortPortNames(ports);
  return ports;
}

std::string preselectedPort(const std::vector<std::string>& ports) {
  // A modem plugged in by USB is what the panel is for; a built-in serial
  // line comes after it.
  for (const std::string& port : ports)
    if (isUsbModem(port)) return port;
  return defaultPort(ports);
}

}  // namespace serial
