#pragma once
// The program's icon, the one its desktop entry and Windows executable show.
#include <QIcon>

namespace app {

QIcon programIcon();

}  // namespace app
