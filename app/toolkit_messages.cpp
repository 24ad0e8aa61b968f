#include "app/toolkit_messages.h"

#include <QStringList>
#include <cstdio>
#include <string_view>

#include "cmdline/standard_error.h"

namespace app {

namespace {

QStringList& heldBack() {
  static QStringList messages;
  return messages;
}

std::function<void(QtMsgType, const QString&)>& watcher() {
  static std::function<void(QtMsgType, const QString&)> watch;
  return watch;
}

void write(const QString& text) { cmdline::writeToStandardError(text.toUtf8().toStdString()); }

void holdBack(QtMsgType type, const QMessageLogContext&, const QString& text) {
  heldBack() << text;
  if (type == QtFatalMsg) handleToolkitMessages(ToolkitMessages::Written);
}

void writeCriticalOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) write(text);
}

// The toolkit's own handler, which follows the pattern Written sets.
QtMessageHandler& toolkitDefault() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

void writeAndWatch(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (toolkitDefault() != nullptr) {
    toolkitDefault()(type, context, text);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  }
  if (watcher()) watcher()(type, text);
}

}  // namespace

void handleToolkitMessages(ToolkitMessages mode) {
  switch (mode) {
    case ToolkitMessages::HeldBack:
      qInstallMessageHandler(holdBack);
      return;
    case ToolkitMessages::Written: {
      constexpr std::string_view prefix = cmdline::kStandardErrorPrefix;
      qSetMessagePattern(QString::fromLatin1(prefix.data(), static_cast<qsizetype>(prefix.size())) +
                         QLatin1String("%{if-category}%{category}: %{endif}%{message}"));
      qInstallMessageHandler(nullptr);
      for (const QString& text : heldBack()) write(text);
      heldBack().clear();
      return;
    }
    case ToolkitMessages::CriticalOnly:
      heldBack().clear();
      qInstallMessageHandler(writeCriticalOnly);
      return;
  }
}

void watchToolkitMessages(std::function<void(QtMsgType, const QString&)> watch) {
  handleToolkitMessages(ToolkitMessages::Written);
  watcher() = std::move(watch);
  // Installing a handler over none hands back the toolkit's own.
  toolkitDefault() = qInstallMessageHandler(writeAndWatch);
}

}  // namespace app
