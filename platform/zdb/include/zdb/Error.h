#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

#include "zdb/Export.h"

namespace zdb {

// The engine's only exception. Its text reads as the server's ("ORA-nnnnn: ..."); the dataset
// layer turns it into EDatabaseError with the statement as technical detail.
class ZDB_EXPORT Error : public std::exception {
 public:
  Error(int code, const QString& text, const QString& statement = QString());
  ~Error() override;

  int code() const noexcept { return code_; }       // Oracle-like number, e.g. 1476
  QString message() const { return message_; }      // "ORA-01476: divisor is equal to zero"
  QString text() const { return text_; }            // the text after the "ORA-nnnnn: " prefix
  QString statement() const { return statement_; }  // the statement as sent (secrets redacted)
  const char* what() const noexcept override { return what_.constData(); }

 private:
  int code_;
  QString text_;
  QString message_;
  QString statement_;
  QByteArray what_;
};

// Codes used by the engine.
enum ErrorCode : int {
  kGenericError = 20000,     // application error raised by a server object
  kUniqueViolated = 1,       // unique constraint violated
  kNoData = 1403,            // no data found
  kInvalidNumber = 1722,     // invalid number
  kDivisorZero = 1476,       // divisor is equal to zero
  kNotNull = 1400,           // cannot insert NULL
  kTableMissing = 942,       // table or view does not exist
  kInvalidIdentifier = 904,  // invalid identifier
  kSyntax = 900,             // invalid SQL statement / unsupported construct
  kBadDate = 1858,           // a non-numeric character was found where a numeric was expected
  kDateFormat = 1861,        // literal does not match format string
  kBadMonth = 1843,          // not a valid month
  kBadDay = 1847,            // day of month must be between 1 and last day of month
  kInvalidPassword = 1979,   // missing or invalid password for role
  kRoleNotGranted = 1924,    // role not granted or does not exist
  kSequenceMissing = 2289,   // sequence does not exist
  kBindMissing = 1008,       // not all variables bound
  kBadBind = 1036,           // illegal variable name/number
  kForeignKey = 2291,        // integrity constraint violated - parent key not found
  kChildFound = 2292,        // integrity constraint violated - child record found
  kTooManyRows = 1422,       // exact fetch returns more than requested number of rows
  kNotConnected = 3114,      // not connected to ORACLE
  kTrailingText = 933,       // SQL command not properly ended
};

}  // namespace zdb
