#include "app/typed_text.h"

#include <string_view>

#include "platform/sent_text.h"

namespace app {

std::optional<QByteArray> typedBytes(const QString& text) {
  const std::optional<std::string> bytes = platform::sentBytesOf(std::u16string_view(
      reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
  if (!bytes) return std::nullopt;
  return QByteArray::fromStdString(*bytes);
}

QString untypeableMessage(const QString& field) {
  return QStringLiteral(
             "%1 obsahuje znak, který kódování systému (%2) nezná: router by dostal jiné "
             "%3, než jste napsali. Opravte ho.")
      .arg(field, QString::fromStdString(platform::sentBytesEncoding()), field.toLower());
}

}  // namespace app
