#pragma once
// Text typed into the window's fields becomes the bytes the router is sent
// (and the stored login keeps) by the one rule parameters follow too
// (platform/sent_text.h).
#include <QByteArray>
#include <QString>
#include <optional>

namespace app {

// Nothing when the rule cannot carry a character of `text`.
std::optional<QByteArray> typedBytes(const QString& text);

// What the window says of the field `field` ("Jméno", "Heslo") whose text the
// rule cannot carry; neither connecting nor storing takes it.
QString untypeableMessage(const QString& field);

}  // namespace app
