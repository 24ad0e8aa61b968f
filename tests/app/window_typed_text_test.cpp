// A name or password typed into the window that the rule for the router's
// bytes cannot carry (on Linux, UTF-8: half a surrogate pair) is refused:
// told in a box, never sent with "?" in its place, never stored.
#include <QFile>
#include <QLineEdit>
#include <QString>

#include "app/window/bitmap_button.h"
#include "window_fixture.h"

namespace {

using testing_support::FakeRouter;

const QString kHalfAPair = QStringLiteral("heslo") + QChar(0xd83d);

TEST_F(WindowTest, AnUntypeablePasswordIsToldAndNothingIsSent) {
  auto window = makeWindow();
  window->controls().hostitel->setText("127.0.0.1");
  window->controls().heslo->setText(kHalfAPair);
  window->controls().connectButton->click();
  FakeRouter::waitFor([] { return false; }, 300);  // time for a wrong connection
  EXPECT_EQ(router.connections(), 0);
  ASSERT_EQ(texts().size(), 1);
  EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("Heslo obsahuje znak")))
      << texts()[0].toStdString();

  window->controls().heslo->setText(QStringLiteral("heslo"));
  EXPECT_TRUE(connectToRouter(*window));
  EXPECT_TRUE(router.lines().contains("heslo"));
}

TEST_F(WindowTest, AnUntypeableNameIsNeitherSentNorStored) {
  auto window = makeWindow();
  window->controls().hostitel->setText("127.0.0.1");
  window->controls().jmeno->setText(kHalfAPair);
  window->controls().connectButton->click();
  FakeRouter::waitFor([] { return false; }, 300);
  EXPECT_EQ(router.connections(), 0);
  EXPECT_FALSE(window->close());  // the window stays, with the box
  ASSERT_EQ(texts().size(), 2);
  EXPECT_TRUE(texts()[1].startsWith(QStringLiteral("Jméno obsahuje znak")))
      << texts()[1].toStdString();
  EXPECT_FALSE(QFile::exists(settingsFile()));
}

}  // namespace
