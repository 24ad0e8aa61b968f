#include "app/window/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace app {

namespace {

// The window speaks Czech, its boxes' standard buttons too ("OK" is Czech as
// well): their texts are set here rather than by Qt's translation, which the
// static Windows Qt does not carry.
void nameButtonsInCzech(QMessageBox& box) {
  static constexpr struct {
    QMessageBox::StandardButton button;
    const char* text;
  } kNames[] = {
      {QMessageBox::Ok, "OK"},
      {QMessageBox::Yes, "&Ano"},
      {QMessageBox::No, "&Ne"},
  };
  for (const auto& [button, text] : kNames) {
    if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(text));
  }
}

void showModalBox(const Message& message) {
  // Windows draws its error icon as the stop sign: one icon serves both.
  const auto icon =
      message.icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::Critical;
  QString text = message.text;
  if (!message.unbroken.isEmpty()) text.replace(message.unbroken, unbreakable(message.unbroken));
  QMessageBox box(icon, message.caption, text, QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  nameButtonsInCzech(box);
  box.exec();
}

bool askInModalBox(const Message& message) {
  QMessageBox box(QMessageBox::Question, message.caption, message.text,
                  QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  nameButtonsInCzech(box);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

MessageRoute boxRoute() { return {showModalBox, askInModalBox}; }

}  // namespace app
