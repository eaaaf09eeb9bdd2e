#pragma once

#include <QString>

#include <memory>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace zdbtest {

// A server whose table `table` holds eight rows: ids 1 to 8, a date a day from 30/11/2026, a
// code as text (leading zeros in one, numbers above and below 5 in the others) and a value of
// one and a half times the id.
inline std::unique_ptr<zdb::Connection> eightRows(const QString& table) {
  auto c = zdb::erp::openMemory("ana");
  c->execute(QStringLiteral("create table %1 (id number(10), d date, c varchar2(10), "
                            "v number(12,2))")
                 .arg(table));
  const char* const codes[] = {"10", "007", "3", "42", "5", "6", "8", "9"};
  for (int i = 1; i <= 8; ++i)
    c->execute(QStringLiteral("insert into %1 values (%2, to_date('30/11/2026', "
                              "'DD/MM/YYYY') + %3, '%4', %5)")
                   .arg(table)
                   .arg(i)
                   .arg(i - 1)
                   .arg(QLatin1String(codes[i - 1]))
                   .arg(i * 1.5));
  return c;
}

}  // namespace zdbtest
