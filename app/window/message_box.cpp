/*
 * Shows a message, or asks a yes-or-no question, in a modal box that blocks the caller until it is
 * answered; useMessageBoxes registers both functions.
 */
#include "app/window/message_box.h"

#include <QMessageBox>

#include "app/messages.h"

namespace app {

namespace {

void showModalBox(const Message& message) {
  // Windows draws its error icon as the stop sign: one icon serves both.
  const auto icon =
      message.icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::Critical;
  QString text = message.text;
  // Replacing an empty search text would insert at every position of the string, hence the check.
  if (!message.unbroken.isEmpty()) text.replace(message.unbroken, unbreakable(message.unbroken));
  QMessageBox box(icon, message.caption, text, QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
}

bool askInModalBox(const Message& message) {
  QMessageBox box(QMessageBox::Question, message.caption, message.text,
                  QMessageBox::Yes | QMessageBox::No);
  // Escape, closing the box or pressing Enter straight away all give No, so the function returns
  // false.
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace

void useMessageBoxes() { setMessageBoxes(showModalBox, askInModalBox); }

}  // namespace app
