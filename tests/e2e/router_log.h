#pragma once
// Reads the test router's dial/pppd log (ROUTER_LOG), one event a line:
// "dial start PID", "dial stop PID", "pppd start PID", "pppd stop PID".
#include <QFile>
#include <QStringList>

inline QStringList routerLog() {
  QFile file(QString::fromLocal8Bit(qgetenv("ROUTER_LOG")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

inline int countEvents(const QStringList& log, const QString& event) {
  int n = 0;
  for (const QString& line : log) n += line.startsWith(event + ' ') ? 1 : 0;
  return n;
}
