#pragma once

#include <gtest/gtest.h>

#include <QString>

#include "db/TQuery.h"
#include "rtl/Exceptions.h"
#include "testsupport/ErpTestDatabase.h"

// The message of the EDatabaseError that f raises, or "<none>".
template <typename F>
QString dbError(F&& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.Message;
  }
  return QStringLiteral("<none>");
}

inline std::ostream& operator<<(std::ostream& os, const QString& s) {
  return os << s.toStdString();
}

// A fresh ERP database adopted as "Data_Base", and queries on it.
class DbTest : public ::testing::Test {
 protected:
  testsupport::ErpTestDatabase erp;

  std::unique_ptr<TQuery> query(const QString& sql) {
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL().Add(sql);
    return q;
  }
  std::unique_ptr<TQuery> open(const QString& sql) {
    auto q = query(sql);
    q->Open();
    return q;
  }
  QVariant scalar(const QString& sql) { return erp.scalar(sql); }
};
