#pragma once

#include <QString>

#include "zdb/Connection.h"
#include "zdb/Error.h"

namespace zdbtest {

// The server's error code for one statement run to its end (0: it ran), and its message.
inline int errorCode(zdb::Connection& c, const QString& sql, QString* message = nullptr,
                     zdb::StatementUse use = zdb::StatementUse::Ordinary) {
  try {
    c.prepare(sql, use).execute();
  } catch (const zdb::Error& e) {
    if (message) *message = e.message();
    return e.code();
  }
  return 0;
}

}  // namespace zdbtest
