#pragma once

// Statements whose every step costs much, or that nest past the engine's depth: the engine's
// bounds are tried with them from its own tests and through the lists' criteria.
#include <QString>
#include <QStringList>
#include <algorithm>

namespace testsupport::costlySql {

// `call` n times in one row: GREATEST of GREATESTs, a hundred arguments each, so the tree stays
// shallow.
inline QString manyCalls(const QString& call, int n) {
  QStringList outer;
  for (int done = 0; done < n; done += 100)
    outer << "GREATEST(" + QStringList(std::min(100, n - done), call).join(", ") + ")";
  return "GREATEST(" + outer.join(", ") + ")";
}

// A text of a million letters a and a value of 3 MB, stored (the engine's own script): a
// statement makes no value past the server's 4000 characters.
inline constexpr char kLargeValues[] =
    "CREATE TABLE GRANDE (A CLOB, F BLOB); "
    "WITH RECURSIVE R(S) AS (SELECT 'aaaaaaaaaa' UNION ALL SELECT S || S FROM R WHERE length(S) "
    "< 1000000) INSERT INTO GRANDE SELECT max(S), zeroblob(3000000) FROM R";

// n queries each reading the one before: Q0 ... Q(n-1), each giving X.
inline QString chainedQueries(int n) {
  QStringList queries{"Q0 AS (SELECT 1 X FROM dual)"};
  for (int i = 1; i < n; ++i)
    queries << QStringLiteral("Q%1 AS (SELECT X FROM Q%2)").arg(i).arg(i - 1);
  return "WITH " + queries.join(", ") + QStringLiteral(" SELECT X FROM Q%1").arg(n - 1);
}

// A CASE n deep, giving 1.
inline QString nestedCase(int n) {
  return QString("CASE WHEN 1 = 1 THEN ").repeated(n) + "1" + QString(" END").repeated(n);
}

// An IN list of the numbers 0 to n - 1.
inline QString numberList(int n) {
  QStringList numbers;
  for (int i = 0; i < n; ++i)
    numbers << QString::number(i);
  return numbers.join(", ");
}

}  // namespace testsupport::costlySql
