#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "zdb/Statement.h"

namespace zdbtest {

// The result column named `name` (as the server names it), so a check does not move when a
// table gains a column; a failure and -1 when there is none.
inline int columnIndex(const zdb::Statement& st, const QString& name) {
  for (int i = 0; i < st.columnCount(); ++i)
    if (st.columnName(i) == name) return i;
  ADD_FAILURE() << "no column " << name.toStdString();
  return -1;
}

}  // namespace zdbtest
