#pragma once
// A main window against a scripted router, with every message recorded
// instead of shown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/messages.h"
#include "app/window/bitmap_button.h"
#include "app/window/main_window.h"
#include "fake_router.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::routeMessages({recordMessage()});
    // Each test has its own settings and data folders.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QDir().mkpath(programFolder());
  }
  void TearDown() override { app::routeMessages(app::standardErrorRoute()); }

  app::MessageSink recordMessage() {
    return [this](const app::Message& m) { messages.append(m); };
  }
  // Messages recorded, questions answered by `ask`.
  void answerQuestions(app::QuestionSink ask) {
    app::routeMessages({recordMessage(), std::move(ask)});
  }

  // The scripted router, a short wait limit, the test's ports and folders.
  app::MainWindowOptions windowOptions(std::vector<std::string> parameters = {}) {
    app::MainWindowOptions options;
    options.run = cmdline::invocationOf(parameters);
    options.routerPort = router.port();
    options.waitLimit = std::chrono::milliseconds(2000);
    options.listPorts = [this] { return ports; };
    // Folders are given with their trailing separator.
    options.transcriptFolders = transcript::TranscriptFolders{
        (programFolder() + "/").toStdString(), (userDataFolder() + "/").toStdString()};
    return options;
  }

  std::unique_ptr<app::MainWindow> makeWindow(std::vector<std::string> parameters = {}) {
    return std::make_unique<app::MainWindow>(windowOptions(std::move(parameters)));
  }

  // "&Spojit" to the fake router, until the action buttons come on.
  static bool connectToRouter(app::MainWindow& window) {
    window.controls().hostitel->setText("127.0.0.1");
    window.controls().connectButton->click();
    return testing_support::FakeRouter::waitFor(
        [&] { return window.controls().restartButton->isEnabled(); });
  }

  // A window that stores this login when closed.
  void storeLogin(const QString& host, const QString& user, const QString& password) {
    auto window = makeWindow();
    window->controls().hostitel->setText(host);
    window->controls().jmeno->setText(user);
    window->controls().heslo->setText(password);
    ASSERT_TRUE(window->close());
  }

  static QString settingsFolder() {
    return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Ostrel_CDMA";
  }

  static QString settingsFile() { return settingsFolder() + "/settings"; }

  // The settings file's bytes; none when it cannot be read.
  static QByteArray settingsBytes() {
    QFile file(settingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // A file in place of `folder`: nothing can be written under it, even by root.
  static bool blockFolder(const QString& folder) {
    QDir(folder).removeRecursively();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    return blocker.open(QIODevice::WriteOnly);
  }

  // A file where the settings folder should be: every store fails.
  static bool blockSettingsFolder() { return blockFolder(settingsFolder()); }

  // Files in place of both transcript folders: no transcript can be written.
  bool blockTranscriptFolders() const {
    return blockFolder(programFolder()) && blockFolder(userDataFolder());
  }

  // Flips one byte of every settings file but the key: the sealed password
  // no longer authenticates, or the file no longer parses.
  static void damageStoredSettings() {
    const QStringList names = QDir(settingsFolder()).entryList(QDir::Files);
    ASSERT_TRUE(names.contains("settings"));
    for (const QString& name : names) {
      if (name == "key") continue;
      QFile file(settingsFolder() + "/" + name);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      QByteArray bytes = file.readAll();
      ASSERT_GT(bytes.size(), 10);
      bytes[bytes.size() - 3] = bytes[bytes.size() - 3] == '0' ? '1' : '0';
      file.seek(0);
      file.write(bytes);
    }
  }

  QString programFolder() const { return home.path() + "/program"; }
  QString userDataFolder() const { return home.path() + "/data/Ostrel_CDMA"; }

  QStringList texts() const {
    QStringList out;
    for (const app::Message& m : messages) out << m.text;
    return out;
  }

  QTemporaryDir home;
  testing_support::FakeRouter router;
  std::vector<std::string> ports;
  QList<app::Message> messages;
};
