// The server's format models of TO_CHAR and TO_DATE: numbers and dates written and read.
#include "Formats.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace zdb::formats {

namespace {

const char* const kMonths[] = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                               "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                               "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
const char* const kDays[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA",
                             "SEXTA-FEIRA",   "SÁBADO",      "DOMINGO"};

struct DateElem {
  const char* name;
  int digits;  // for reading: max digits; 0 = not numeric
};
const DateElem kElems[] = {{"YYYY", 4}, {"RRRR", 4}, {"HH24", 2}, {"HH12", 2}, {"MONTH", 0},
                           {"YYY", 3},  {"MON", 0},  {"DAY", 0},  {"YY", 2},   {"RR", 2},
                           {"MM", 2},   {"DD", 2},   {"DY", 0},   {"HH", 2},   {"MI", 2},
                           {"SS", 2},   {"AM", 0},   {"PM", 0},   {"D", 1},    {"Y", 1}};

const DateElem* elemAt(const QString& fmt, int i) {
  const QStringView rest = QStringView(fmt).mid(i);
  for (const DateElem& e : kElems)
    if (rest.startsWith(QLatin1String(e.name), Qt::CaseInsensitive)) return &e;
  return nullptr;
}

}  // namespace

// ---- number formats: 9, 0, '.', D, ',', G, FM, S, MI -------------------------------------

namespace {

// |value| times 10^places as a whole number's digits, rounded halves away from zero on the
// decimal the server holds: the double carries it to 15 significant digits, so 3.4499999999999997
// from 1.15 * 3 is 3.45 and writes "3.5" with one place, as ROUND gives.
QString heldScaled(double value, int places) {
  if (!std::isfinite(value))
    return QString::number(std::round(std::fabs(value) * std::pow(10.0, places)), 'f', 0);
  const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±x
  const qsizetype at = e.indexOf(u'e');
  QString digits = e.left(at).remove(u'.');
  const qsizetype keep = e.mid(at + 1).toLongLong() + 1 + places;  // digits before the cut
  if (keep < 0) return QStringLiteral("0");
  if (keep >= digits.size()) return digits + QString(keep - digits.size(), u'0');
  const bool up = digits[keep] >= u'5';
  digits.truncate(keep);
  if (up) {
    qsizetype i = keep - 1;
    for (; i >= 0 && digits[i] == u'9'; --i)
      digits[i] = u'0';
    if (i >= 0)
      digits[i] = QChar(digits[i].unicode() + 1);
    else
      digits.prepend(u'1');
  }
  while (digits.size() > 1 && digits.startsWith(u'0'))
    digits.remove(0, 1);
  return digits.isEmpty() ? QStringLiteral("0") : digits;
}

}  // namespace

QString toCharNumber(double value, const QString& fmtIn, const SessionFormat& f, bool* ok) {
  *ok = true;
  QString fmt = fmtIn.toUpper();
  bool fm = false;
  if (fmt.startsWith(QLatin1String("FM"))) {
    fm = true;
    fmt.remove(0, 2);
  }
  bool leadS = false, trailS = false, trailMI = false;
  if (fmt.startsWith(u'S')) {
    leadS = true;
    fmt.remove(0, 1);
  }
  if (fmt.endsWith(QLatin1String("MI"))) {
    trailMI = true;
    fmt.chop(2);
  } else if (fmt.endsWith(u'S')) {
    trailS = true;
    fmt.chop(1);
  }
  int point = -1;
  for (int i = 0; i < fmt.size(); ++i) {
    const QChar c = fmt[i];
    if (c == u'.' || c == u'D') {
      if (point >= 0) {
        *ok = false;
        return {};
      }
      point = i;
    } else if (c != u'9' && c != u'0' && c != u',' && c != u'G') {
      *ok = false;
      return {};
    }
  }
  const QString intFmt = point < 0 ? fmt : fmt.left(point);
  const QString decFmt = point < 0 ? QString() : fmt.mid(point + 1);
  const int decDigits = int(decFmt.count(u'9') + decFmt.count(u'0'));
  const int intDigits = int(intFmt.count(u'9') + intFmt.count(u'0'));
  const bool negative = value < 0;
  const QString all = heldScaled(value, decDigits);
  QString ip = all.left(std::max<qsizetype>(0, all.size() - decDigits));
  QString dp = all.right(decDigits).rightJustified(decDigits, u'0');
  if (ip.isEmpty()) ip = QStringLiteral("0");
  const bool zeroInt = ip == QLatin1String("0");
  if ((zeroInt ? 0 : ip.size()) > intDigits) return QString(fmtIn.size() + 1, u'#');

  // Integer part, right to left.
  const int firstZero = int(intFmt.indexOf(u'0'));
  QString intOut;
  int d = int(ip.size()) - 1;
  bool anyDigit = false;
  for (int i = int(intFmt.size()) - 1; i >= 0; --i) {
    const QChar c = intFmt[i];
    const bool fill = firstZero >= 0 && i >= firstZero;
    if (c == u',' || c == u'G') {
      const QString sep = c == u',' ? QStringLiteral(",") : f.thousandSeparator;
      intOut.prepend((d >= 0 && !(zeroInt && !fill)) || fill ? sep : QStringLiteral(" "));
      continue;
    }
    if (d >= 0 && !(zeroInt && !fill)) {
      intOut.prepend(ip[d--]);
      anyDigit = true;
    } else if (fill) {
      intOut.prepend(u'0');
      anyDigit = true;
    } else {
      intOut.prepend(u' ');
    }
  }
  if (!anyDigit && decDigits == 0 && !intOut.isEmpty()) intOut[intOut.size() - 1] = u'0';
  if (fm) {
    // FM drops the zeros that end the decimals where the model has a 9 (a 0 keeps its digit).
    QString places = decFmt;
    places.remove(u',').remove(u'G');
    while (!dp.isEmpty() && dp.back() == u'0' && places.size() >= dp.size() &&
           places[dp.size() - 1] == u'9')
      dp.chop(1);
  }
  QString out = intOut;
  if (point >= 0) out += (fmt[point] == u'D' ? f.decimalSeparator : QStringLiteral(".")) + dp;
  // Sign: a blank (or '-') just before the first printed character, as the server does.
  const bool isNegative = negative && all != QLatin1String("0");
  if (leadS || trailS) {
    const QString sign = isNegative ? QStringLiteral("-") : QStringLiteral("+");
    int first = 0;
    while (first < out.size() && out[first] == u' ')
      ++first;
    if (leadS)
      out.insert(first, sign);
    else
      out += sign;
  } else if (trailMI) {
    out += isNegative ? QStringLiteral("-") : QStringLiteral(" ");
  } else {
    int first = 0;
    while (first < out.size() && out[first] == u' ')
      ++first;
    out.insert(first, isNegative ? u'-' : u' ');
  }
  if (fm) out = out.trimmed();
  return out;
}

// ---- date formats ------------------------------------------------------------------------

QString toCharDate(const QDateTime& dt, const QString& fmt) {
  QString out;
  bool fm = false;
  const QDate d = dt.date();
  const QTime t = dt.time();
  for (int i = 0; i < fmt.size();) {
    if (fmt.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
      fm = !fm;
      i += 2;
      continue;
    }
    if (fmt[i] == u'"') {
      const int end = int(fmt.indexOf(u'"', i + 1));
      out += fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? int(fmt.size()) : end + 1;
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e) {
      out += fmt[i++];
      continue;
    }
    const QString name = QLatin1String(e->name);
    auto num = [&](int v, int w) {
      return fm ? QString::number(v) : QString::number(v).rightJustified(w, u'0');
    };
    if (name == "YYYY" || name == "RRRR")
      out += num(d.year(), 4);
    else if (name == "YYY")
      out += num(d.year() % 1000, 3);
    else if (name == "YY" || name == "RR")
      out += num(d.year() % 100, 2);
    else if (name == "Y")
      out += QString::number(d.year() % 10);
    else if (name == "MM")
      out += num(d.month(), 2);
    else if (name == "DD")
      out += num(d.day(), 2);
    else if (name == "D")
      out += QString::number(d.dayOfWeek() % 7 + 1);
    else if (name == "HH24")
      out += num(t.hour(), 2);
    else if (name == "HH" || name == "HH12")
      out += num(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2);
    else if (name == "MI")
      out += num(t.minute(), 2);
    else if (name == "SS")
      out += num(t.second(), 2);
    else if (name == "AM" || name == "PM")
      out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    else if (name == "MON")
      out += QString::fromUtf8(kMonths[d.month() - 1]).left(3);
    else if (name == "MONTH") {
      const QString m = QString::fromUtf8(kMonths[d.month() - 1]);
      out += fm ? m : m.leftJustified(9);
    } else if (name == "DY")
      out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3);
    else if (name == "DAY")
      out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
    i += int(name.size());
  }
  return out;
}

// Reads text against a mask; separators of the text need not be those of the mask.
bool toDate(const QString& textIn, const QString& fmt, QDateTime* out, DateError* err) {
  const QString text = textIn.trimmed();
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool pm = false, hasAmPm = false;
  const int thisYear = QDate::currentDate().year();
  int p = 0;
  auto isSep = [](QChar c) { return !c.isLetterOrNumber(); };
  for (int i = 0; i < fmt.size();) {
    if (fmt.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0 ||
        fmt.mid(i, 2).compare(QLatin1String("FX"), Qt::CaseInsensitive) == 0) {
      i += 2;
      continue;
    }
    if (fmt[i] == u'"') {
      const int end = int(fmt.indexOf(u'"', i + 1));
      const QString lit = fmt.mid(i + 1, end < 0 ? -1 : end - i - 1);
      if (text.mid(p, lit.size()).compare(lit, Qt::CaseInsensitive) != 0) {
        *err = {ServerError::LiteralMismatch};
        return false;
      }
      p += int(lit.size());
      i = end < 0 ? int(fmt.size()) : end + 1;
      continue;
    }
    const DateElem* e = elemAt(fmt, i);
    if (!e) {
      // A separator of the mask matches any run of separators in the text.
      if (p < text.size() && isSep(text[p])) {
        while (p < text.size() && isSep(text[p]))
          ++p;
      } else if (p < text.size() && !isSep(fmt[i])) {
        *err = {ServerError::LiteralMismatch};
        return false;
      }
      ++i;
      continue;
    }
    const QString name = QLatin1String(e->name);
    i += int(name.size());
    while (p < text.size() && text[p].isSpace())
      ++p;
    if (p >= text.size()) {
      *err = {ServerError::InputTooShort};
      return false;
    }
    if (e->digits > 0) {
      int start = p;
      while (p < text.size() && p - start < e->digits && text[p].isDigit())
        ++p;
      if (p == start) {
        *err = {ServerError::NonNumericCharacter};
        return false;
      }
      const int v = text.mid(start, p - start).toInt();
      const int len = p - start;
      if (name == "YYYY" || name == "RRRR")
        year = v;
      else if (name == "YY" || name == "RR") {
        if (len > 2)
          year = v;
        else if (name == "RR")
          year = (v < 50 ? 2000 : 1900) + v;
        else
          year = thisYear / 100 * 100 + v;
      } else if (name == "YYY")
        year = thisYear / 1000 * 1000 + v;
      else if (name == "Y")
        year = thisYear / 10 * 10 + v;
      else if (name == "MM")
        month = v;
      else if (name == "DD")
        day = v;
      else if (name == "HH24")
        hour = v;
      else if (name == "HH" || name == "HH12")
        hour = v;
      else if (name == "MI")
        minute = v;
      else if (name == "SS")
        second = v;
      if ((name == "MM") && (v < 1 || v > 12)) {
        *err = {ServerError::NotValidMonth};
        return false;
      }
    } else if (name == "MON" || name == "MONTH") {
      bool found = false;
      for (int m = 0; m < 12 && !found; ++m) {
        const QString full = QString::fromUtf8(kMonths[m]);
        for (const QString& cand : {full, full.left(3)}) {
          if (text.mid(p, cand.size()).compare(cand, Qt::CaseInsensitive) == 0) {
            month = m + 1;
            p += int(cand.size());
            found = true;
            break;
          }
        }
      }
      if (!found) {
        *err = {ServerError::NotValidMonth};
        return false;
      }
    } else if (name == "AM" || name == "PM") {
      hasAmPm = true;
      pm = text.mid(p, 2).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
      p += 2;
    } else {
      while (p < text.size() && text[p].isLetter())
        ++p;
    }
  }
  while (p < text.size() && text[p].isSpace())
    ++p;
  if (p < text.size()) {
    *err = {ServerError::FormatEndsEarly};
    return false;
  }
  if (hasAmPm && hour >= 1 && hour <= 12) hour = hour % 12 + (pm ? 12 : 0);
  if (year < 1 || year > 9999) {
    *err = {ServerError::YearOutOfRange};
    return false;
  }
  if (hour > 23) {
    *err = {ServerError::HourOutOfRange};
    return false;
  }
  if (minute > 59) {
    *err = {ServerError::MinutesOutOfRange};
    return false;
  }
  if (second > 59) {
    *err = {ServerError::SecondsOutOfRange};
    return false;
  }
  const QDate d(year, month, 1);
  if (day < 1 || day > d.daysInMonth()) {
    *err = {ServerError::DayOutOfRange};
    return false;
  }
  *out = QDateTime(QDate(year, month, day), QTime(hour, minute, second));
  return true;
}

// The session's short date format (dd/mm/yyyy) as a server mask.
QString sessionMask(const SessionFormat& f) {
  QString m = f.shortDateFormat.toUpper();
  m.replace(QLatin1String("YYYY"), QLatin1String("YYYY"));
  return m;
}

}  // namespace zdb::formats
