#pragma once

#include <QChar>

// The characters of an unquoted name, as the server reads them.
namespace zdb::sqlNames {

inline bool start(QChar c) {
  return c.isLetter() || c == u'_';
}
inline bool part(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

}  // namespace zdb::sqlNames
