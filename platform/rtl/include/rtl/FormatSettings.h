#pragma once

#include <QChar>
#include <QString>

#include <array>

// Separators, date/time formats and names used by the formatting routines.
struct TFormatSettings {
  QChar DecimalSeparator = u',';
  QChar ThousandSeparator = u'.';
  QChar DateSeparator = u'/';
  QChar TimeSeparator = u':';
  QChar ListSeparator = u';';
  QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
  QString LongDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
  QString ShortTimeFormat = QStringLiteral("hh:nn");
  QString LongTimeFormat = QStringLiteral("hh:nn:ss");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  QString CurrencyString = QStringLiteral("R$");
  int CurrencyFormat = 2;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int NegCurrFormat = 9;   // 9 "-$ 1"
  int CurrencyDecimals = 2;
  int TwoDigitYearCenturyWindow = 50;
  std::array<QString, 12> ShortMonthNames{
      QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
      QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
      QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
  std::array<QString, 12> LongMonthNames{
      QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
      QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
      QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
      QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
  // Index 0 is Sunday, as DayOfWeek - 1.
  std::array<QString, 7> ShortDayNames{
      QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
      QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
  std::array<QString, 7> LongDayNames{
      QStringLiteral("domingo"),      QStringLiteral("segunda-feira"),
      QStringLiteral("terça-feira"),  QStringLiteral("quarta-feira"),
      QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
      QStringLiteral("sábado")};

  // pt-BR, as the plug-in runs.
  static TFormatSettings PtBr() { return {}; }
  // '.' decimals, no thousands, ISO dates: for SQL text, files and logs.
  static TFormatSettings Invariant();
};

// The plug-in's own settings object. Each plug-in links its own copy of this library, so
// each has its own object; changing it affects every default-argument call in that plug-in.
TFormatSettings& FormatSettings();
