#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QStringList>

using ::testing::PrintToString;

// What a failed check shows of the Qt values it compares.
TEST(PrintTo, QtValuesShowAsAPersonReadsThem) {
  const struct {
    std::string printed, expected;
  } casos[] = {
      {PrintToString(QStringLiteral("Relatório \"VEN111\"\r\n")),
       "\"Relatório \\\"VEN111\\\"\\r\\n\""},
      {PrintToString(QString()), "QString()"},
      {PrintToString(QString(QLatin1String(""))), "\"\""},
      {PrintToString(QStringList{QStringLiteral("Equipe"), QStringLiteral("Descrição")}),
       "{ \"Equipe\", \"Descrição\" }"},
      {PrintToString(QChar(u'ç')), "'ç' (U+00E7)"},
      {PrintToString(QByteArray("01\x1b@")), "\"01\\x1B@\""},
      {PrintToString(QVariant(5)), "QVariant(int, \"5\")"},
      {PrintToString(QVariant()), "QVariant()"},
      {PrintToString(QDate(2026, 12, 17)), "2026-12-17"},
      {PrintToString(QSize(48, 70)), "48x70"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(c.printed, c.expected);
}

TEST(PrintTo, AFailedComparisonOfListsNamesTheirTexts) {
  EXPECT_NONFATAL_FAILURE(
      EXPECT_EQ(QStringList{QStringLiteral("Cód.")}, QStringList{QStringLiteral("Tipo")}),
      "{ \"Tipo\" }");
}
