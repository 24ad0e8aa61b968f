// What a run without a window would cost with the libraries it needs alone
// (Qt Core, Network, SerialPort) and with Gui and Widgets loaded beside them,
// as one executable serving both the window and the unattended run loads
// them. Built twice: libraries_probe_core and libraries_probe_widgets (the
// same code, also linked to Gui and Widgets without using them).
//
//   libraries_probe_* [--exit]
// --exit: ends at once in main (only the libraries loaded). Otherwise makes
// the QCoreApplication and a socket, as a window-less run would, and ends.
#include <QCoreApplication>
#include <QTcpSocket>
#include <string_view>

int main(int argc, char* argv[]) {
  if (argc > 1 && std::string_view(argv[1]) == "--exit") return 0;
  QCoreApplication application(argc, argv);
  QTcpSocket socket;
  return socket.state() == QAbstractSocket::UnconnectedState ? 0 : 1;
}
