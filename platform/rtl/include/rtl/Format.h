#pragma once

#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/Variant.h"

#include <QString>

#include <cstdint>

// Numbers. A double is taken as its shortest decimal text cut to 15 significant digits (as
// the class library shows doubles), then rounded half away from zero (0.125 -> "0,13" with
// "0.00", 2.5 -> "3" with "0", 2.675 -> "2,68"), never printf's ties-to-even.

// Sections "positive;negative;zero"; tokens 0 # . , E+ E- 'text' "text" \c.
QString FormatFloat(const QString& format, double value,
                    const TFormatSettings& settings = FormatSettings());
// FormatFloat's text written at `out`, where there is room for `room` characters: its length,
// or -1 with nothing written when it needs more. For a caller that keeps many texts in blocks
// of its own.
qsizetype FormatFloatTo(QChar* out, qsizetype room, const QString& format, double value,
                        const TFormatSettings& settings = FormatSettings());
// Same patterns on the exact four-decimal amount.
QString FormatCurr(const QString& format, ::Currency value,
                   const TFormatSettings& settings = FormatSettings());

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings = FormatSettings());
// 15 significant digits, no trailing zeros: 12.0 -> "12", 0.5 -> "0,5".
QString FloatToStr(double value, const TFormatSettings& settings = FormatSettings());
QString CurrToStr(::Currency value, const TFormatSettings& settings = FormatSettings());
QString IntToStr(int64_t value);
QString IntToHex(int64_t value, int digits);

// Value rounded half away from zero to the given decimals, on its decimal text.
double RoundHalfAway(double value, int decimals = 0);

// Text to numbers: optional blanks around, sign, the settings' decimal separator, exponent.
// Str* raise EConvertError "'%s' não é um valor de ponto flutuante válido" / "valor inteiro".
double StrToFloat(const QString& s, const TFormatSettings& settings = FormatSettings());
bool TryStrToFloat(const QString& s, double& value,
                   const TFormatSettings& settings = FormatSettings());
double StrToFloatDef(const QString& s, double def,
                     const TFormatSettings& settings = FormatSettings());
::Currency StrToCurr(const QString& s, const TFormatSettings& settings = FormatSettings());
bool TryStrToCurr(const QString& s, ::Currency& value,
                  const TFormatSettings& settings = FormatSettings());
int StrToInt(const QString& s);  // also "$1F" hex, as the class library
bool TryStrToInt(const QString& s, int& value);
int StrToIntDef(const QString& s, int def);
int64_t StrToInt64(const QString& s);
bool TryStrToInt64(const QString& s, int64_t& value);
int64_t StrToInt64Def(const QString& s, int64_t def);

// Dates. Tokens d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// t tt am/pm a/p c / : 'text' "text"; "m" right after an hour means minutes.
QString FormatDateTime(const QString& format, TDateTime value,
                       const TFormatSettings& settings = FormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
// Date, plus the long time only when the time is not midnight.
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
// Day, month and year in the short date format's order, separated by DateSeparator; two-digit
// years go through TwoDigitYearCenturyWindow; a missing year is the current one.
bool TryStrToDate(const QString& s, TDateTime& value,
                  const TFormatSettings& settings = FormatSettings());
TDateTime StrToDate(const QString& s, const TFormatSettings& settings = FormatSettings());
TDateTime StrToDateDef(const QString& s, TDateTime def,
                       const TFormatSettings& settings = FormatSettings());
bool TryStrToTime(const QString& s, TDateTime& value,
                  const TFormatSettings& settings = FormatSettings());
TDateTime StrToTime(const QString& s, const TFormatSettings& settings = FormatSettings());
bool TryStrToDateTime(const QString& s, TDateTime& value,
                      const TFormatSettings& settings = FormatSettings());
TDateTime StrToDateTime(const QString& s, const TFormatSettings& settings = FormatSettings());

// Variants as text: Null and Empty -> "", dates as DateTimeToStr, numbers as FloatToStr,
// Boolean "True"/"False", arrays raise EConvertError.
QString VarToStr(const Variant& value);
QString VarToStrDef(const Variant& value, const QString& def);

// Text. Trim* remove characters <= blank (controls included), not Unicode spaces.
QString Trim(const QString& s);
QStringView Trim(QStringView s);  // the same part of `s`, without a copy
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
QString UpperCase(const QString& s);  // ASCII letters only
QString LowerCase(const QString& s);  // ASCII letters only
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);
bool SameText(const QString& a, const QString& b);  // ASCII case-insensitive
int CompareText(const QString& a, const QString& b);
bool AnsiSameText(const QString& a, const QString& b);
int CompareStr(const QString& a, const QString& b);
QString StringOfChar(QChar c, int count);
QString QuotedStr(const QString& s, QChar quote = u'\'');  // quotes doubled inside
QString AnsiDequotedStr(const QString& s, QChar quote = u'\'');
// 1-based, as the system's code counts characters; out-of-range parts are clipped.
QString Copy(const QString& s, int index, int count);
int Pos(const QString& sub, const QString& s);  // 1-based, 0 when absent
QString LeftStr(const QString& s, int count);
QString RightStr(const QString& s, int count);

enum TReplaceFlag { rfReplaceAll = 1, rfIgnoreCase = 2 };
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern,
                      int flags);
