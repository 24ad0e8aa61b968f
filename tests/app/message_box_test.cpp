#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <functional>

#include "app/messages.h"
#include "app/window/message_box.h"

namespace {

// The places in `text` where the toolkit's line breaking may wrap it.
std::vector<qsizetype> breaks(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  std::vector<qsizetype> at;
  for (qsizetype i = finder.toNextBoundary(); i > 0 && i < text.size();
       i = finder.toNextBoundary()) {
    at.push_back(i);
  }
  return at;
}

// The box's text as it shows, read while the box is open; the box is then closed.
QString shownBy(const std::function<void()>& show) {
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      shown = label->text();
    }
    box->accept();
  });
  show();
  return shown;
}

// Where the transcript went reads as one path in the box, however narrow
// the box: the sentence may wrap, the path may not; the text reads the same.
TEST(Boxes, ANoticeKeepsItsPathWhole) {
  app::routeMessages(app::boxRoute());
  for (const QString& path :
       {QStringLiteral("C:\\users\\root\\AppData\\Local\\Ostrel_CDMA\\22. 12. 2026 9.05.33.txt"),
        QStringLiteral("D:\\Záznamy - modem\\12/25/2026 1-05-33 PM.txt"),
        QStringLiteral("C:\\U\\\U0001F4E1 x.txt")}) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_FALSE(breaks(path).empty());  // where a plain box would break it
    const QString notice =
        QStringLiteral("Složka programu není zapisovatelná, záznam byl uložen do %1.").arg(path);
    const QString shown = shownBy([&] { app::showNotice(notice, path); });
    QString read = shown;
    read.remove(QChar(0x2060)).replace(QChar(0x00A0), QLatin1Char(' '));
    ASSERT_EQ(read, notice);
    const qsizetype start = shown.indexOf(QStringLiteral("do ")) + 3;
    ASSERT_GT(start, 3);
    for (const qsizetype at : breaks(shown)) {
      EXPECT_FALSE(at > start && at < shown.size() - 1) << "breaks at " << at;
    }
    EXPECT_FALSE(breaks(shown).empty());  // the sentence still wraps
  }
}

// Without a box (a recorder, standard error) the notice's text stays plain.
TEST(Boxes, ASinkGetsThePlainText) {
  std::vector<app::Message> got;
  app::routeMessages({[&got](const app::Message& m) { got.push_back(m); }});
  app::showNotice(QStringLiteral("uloženo do C:\\a b.txt."), QStringLiteral("C:\\a b.txt"));
  app::routeMessages(app::standardErrorRoute());
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, QStringLiteral("uloženo do C:\\a b.txt."));
}

}  // namespace
