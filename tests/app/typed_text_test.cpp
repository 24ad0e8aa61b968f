// Typed text and the program's parameters on Linux: UTF-8 from the window,
// argv's bytes unchanged (a password need not be valid text).
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "app/parameters.h"
#include "app/typed_text.h"

using namespace std::string_literals;

namespace app {
namespace {

TEST(TypedText, IsUtf8) {
  EXPECT_EQ(typedBytes(QStringLiteral("příliš€ жук")),
            QByteArray("p\xc5\x99\xc3\xadli\xc5\xa1\xe2\x82\xac \xd0\xb6\xd1\x83\xd0\xba"));
  // A null string gives empty bytes, which differs from std::nullopt, the result for refused text.
  EXPECT_EQ(typedBytes(QString()), QByteArray());
}

TEST(TypedText, HalfASurrogatePairIsRefused) {
  // 0xd83d is a high surrogate with "b" after it instead of its low half, so it has no UTF-8 form;
  // the whole text is refused, not just that character.
  EXPECT_EQ(typedBytes(QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b")), std::nullopt);
}

TEST(TypedText, TheRefusalNamesTheFieldAndTheEncoding) {
  EXPECT_EQ(untypeableMessage(QStringLiteral("Heslo")),
            QStringLiteral("Heslo obsahuje znak, který kódování systému (UTF-8) nezná: router by "
                           "dostal jiné heslo, než jste napsali. Opravte ho."));
}

TEST(ProgramParameters, AreArgvsBytesUnchanged) {
  // The bytes 0xff and 0xfe never occur in UTF-8, so a decoding step on the way would change the
  // password and fail the comparison.
  std::string program = "Ostrel_CDMA", host = "host.10.0.0.1", password = "heslo.\xff\xfe\x80z",
              action = "pripoj";
  // The count of 4 passed below takes in the program's name but not the closing null; the name is
  // then missing from the expected three.
  char* argv[] = {program.data(), host.data(), password.data(), action.data(), nullptr};
  const ProgramParameters parameters = programParameters(4, argv);
  const std::vector<std::string> expected{host, password, action};
  EXPECT_EQ(parameters.sent, expected);
  EXPECT_EQ(parameters.text, expected);
  EXPECT_EQ(parameters.refused, "");
}

}  // namespace
}  // namespace app
