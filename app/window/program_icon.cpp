/*
 * Builds one icon from two embedded images, letting Qt choose by size.
 */
#include "app/window/program_icon.h"

namespace app {

QIcon programIcon() {
  QIcon icon;
  for (const int size : {48, 256})
    icon.addFile(QStringLiteral(":/icons/ostrel_cdma-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace app
