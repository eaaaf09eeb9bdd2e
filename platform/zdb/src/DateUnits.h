#pragma once

#include <QString>

// Where the translator meets a date with text: the operands of ||, LIKE and the text
// arguments of the text functions. A value the tree types as a date is written through
// zdb_date_text, which gives a date the session's text and leaves any other value alone.
namespace zdb {

struct DateUnits {
  static QString asText(const QString& translated) {
    return QStringLiteral("zdb_date_text(%1)").arg(translated);
  }
};

}  // namespace zdb
