// Closing the window on a full disk (a real tmpfs, see with_full_disk.sh):
// the error is shown, the window stays open with everything in it, the old
// login stays whole; once there is room, closing works.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include "../app/window_fixture.h"
#include "app/window/bitmap_button.h"

namespace {

class WindowFullDisk : public WindowTest {
 protected:
  void SetUp() override {
    disk = QString::fromLocal8Bit(qgetenv("FULL_DISK"));
    if (disk.isEmpty()) GTEST_SKIP() << "needs a small disk (with_full_disk.sh)";
    WindowTest::SetUp();
    // One disk serves every test of the run: start each on an empty one, or a
    // transcript of the test before, closed in the same second, is found too.
    for (const QFileInfo& entry :
         QDir(disk).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (entry.isDir()) {
        QDir(entry.filePath()).removeRecursively();
      } else {
        QFile::remove(entry.filePath());
      }
    }
    // The settings and the program's folder live on the small disk.
    qputenv("XDG_CONFIG_HOME", (disk + "/config").toLocal8Bit());
    QDir().mkpath(disk + "/program");
  }

  std::unique_ptr<app::MainWindow> openWindow() {
    app::MainWindowOptions options = windowOptions();
    options.transcriptFolders = transcript::TranscriptFolders{(disk + "/program/").toStdString(),
                                                              (disk + "/data/").toStdString()};
    auto window = std::make_unique<app::MainWindow>(options);
    window->show();
    return window;
  }

  void fill() {
    const int fd =
        ::open((disk + "/filler").toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
  }

  QByteArray settingsBytes() const { return fileBytes(disk + "/config/Ostrel_CDMA/settings"); }

  QStringList transcriptsOnDisk() const {
    QStringList found;
    for (const QString& folder : {disk + "/program", disk + "/data/Ostrel_CDMA", disk + "/data"})
      for (const QString& name : QDir(folder).entryList({"*.txt"}, QDir::Files))
        found << folder + "/" + name;
    return found;
  }

  QByteArray fileBytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QString disk;
};

TEST_F(WindowFullDisk, CloseShowsTheErrorKeepsTheWindowAndTheOldLoginThenWorksOnceThereIsRoom) {
  {
    auto first = openWindow();
    first->controls().hostitel->setText("old.router");
    ASSERT_TRUE(first->close());
  }
  const QByteArray oldSettings = settingsBytes();
  ASSERT_FALSE(oldSettings.isEmpty());

  auto window = openWindow();
  ASSERT_TRUE(connectToRouter(*window));  // a transcript to write
  window->controls().hostitel->setText("new.router");
  fill();

  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0].icon, app::MessageIcon::Error);
  EXPECT_TRUE(messages[0].text.contains("No space left")) << messages[0].text.toStdString();
  EXPECT_EQ(settingsBytes(), oldSettings);
  EXPECT_TRUE(transcriptsOnDisk().isEmpty());

  ASSERT_TRUE(QFile::remove(disk + "/filler"));
  EXPECT_TRUE(window->close()) << texts().join("|").toStdString();
  EXPECT_EQ(openWindow()->controls().hostitel->text(), "new.router");
  const QStringList written = transcriptsOnDisk();
  ASSERT_EQ(written.size(), 1);
  EXPECT_EQ(fileBytes(written[0]).toStdString(), std::string(window->transcript().bytes()));
}

// Room for the login but not for the transcript: the login is stored, the
// transcript is reported, kept in the window and written at the next close.
TEST_F(WindowFullDisk, TranscriptThatDoesNotFitIsReportedAndKeptForTheNextClose) {
  router.script().greeting = QByteArray(600 * 1024, 'b') + "\r\nrouter login: ";
  auto window = openWindow();
  ASSERT_TRUE(connectToRouter(*window));  // a transcript to write
  fill();
  ASSERT_TRUE(QFile::resize(disk + "/filler", QFileInfo(disk + "/filler").size() - 64 * 1024));

  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].text.contains(disk + "/program/")) << messages[0].text.toStdString();
  EXPECT_TRUE(messages[0].text.contains("No space left")) << messages[0].text.toStdString();
  EXPECT_TRUE(transcriptsOnDisk().isEmpty()) << transcriptsOnDisk().join(" ").toStdString();
  EXPECT_EQ(openWindow()->controls().hostitel->text(), "127.0.0.1");  // the login was stored

  ASSERT_TRUE(QFile::remove(disk + "/filler"));
  EXPECT_TRUE(window->close());
  const QStringList written = transcriptsOnDisk();
  ASSERT_EQ(written.size(), 1);
  EXPECT_EQ(fileBytes(written[0]).toStdString(), std::string(window->transcript().bytes()));
}

}  // namespace
