#pragma once

#include <gtest/gtest.h>

#include <QVariant>

#include "zdb/Connection.h"
#include "zdb/Error.h"

namespace zdbtest {

// One row of a table of statements and what the server answers: a value, or an error code.
struct ScalarCase {
  const char* sql;
  QVariant expected;  // invalid: the error code below
  int code = 0;
};

inline void check(zdb::Connection& c, const ScalarCase& k) {
  SCOPED_TRACE(k.sql);
  try {
    const QVariant v = c.scalar(k.sql);
    if (k.code) {
      ADD_FAILURE() << "no error, gave " << v.toString().toStdString();
      return;
    }
    EXPECT_EQ(v, k.expected) << v.toString().toStdString();
  } catch (const zdb::Error& e) {
    EXPECT_EQ(e.code(), k.code) << e.message().toStdString();
  }
}

}  // namespace zdbtest
