#include "zdb/Error.h"

namespace zdb {

Error::Error(int code, const QString& text, const QString& statement)
    : code_(code), text_(text), statement_(statement) {
  message_ = QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text);
  what_ = message_.toUtf8();
}

Error::~Error() = default;

}  // namespace zdb
