#include "testsupport/PrintTo.h"

#include <cstdio>

namespace {

// UTF-8 between quotes; quotes, backslashes and control characters escaped as in C.
void quoted(const QByteArray& utf8, std::ostream* os) {
  *os << '"';
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        *os << "\\\"";
        break;
      case '\\':
        *os << "\\\\";
        break;
      case '\n':
        *os << "\\n";
        break;
      case '\r':
        *os << "\\r";
        break;
      case '\t':
        *os << "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          *os << hex;
        } else {
          *os << ch;
        }
    }
  }
  *os << '"';
}

}  // namespace

void PrintTo(const QString& s, std::ostream* os) {
  if (s.isNull()) {
    *os << "QString()";
    return;
  }
  quoted(s.toUtf8(), os);
}

void PrintTo(QChar c, std::ostream* os) {
  *os << '\'' << QString(c).toStdString() << "' (U+"
      << QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0').toStdString() << ')';
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
  quoted(bytes, os);
}

void PrintTo(const QVariant& v, std::ostream* os) {
  if (!v.isValid()) {
    *os << "QVariant()";
    return;
  }
  *os << "QVariant(" << v.typeName() << ", ";
  if (v.isNull())
    *os << "null";
  else
    PrintTo(v.toString(), os);
  *os << ')';
}

void PrintTo(QDate d, std::ostream* os) {
  *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("QDate()"));
}

void PrintTo(const QDateTime& t, std::ostream* os) {
  *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString() : std::string("QDateTime()"));
}

void PrintTo(QSize s, std::ostream* os) {
  *os << s.width() << 'x' << s.height();
}
