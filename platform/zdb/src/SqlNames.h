#pragma once

#include <QChar>
#include <QString>

// The characters of an unquoted name, as the server reads them.
namespace zdb::sqlNames {

inline bool start(QChar c) {
  return c.isLetter() || c == u'_';
}
inline bool part(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// A name between double quotes, a quote in it doubled: SQLite reads it as given.
inline QString quoted(const QString& name) {
  return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

}  // namespace zdb::sqlNames
