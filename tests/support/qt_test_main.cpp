// GoogleTest main for tests that need Qt's application object. Every test
// runs with its own empty home and XDG folders: no test touches the real
// user's settings or files.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const QByteArray folder = home.path().toLocal8Bit() + "/" + name;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    QFile::setPermissions(QString::fromLocal8Bit(folder),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(name, folder);
  }
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
