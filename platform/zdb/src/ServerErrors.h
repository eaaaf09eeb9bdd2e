#pragma once

#include <QString>
#include <span>

#include "zdb/Error.h"

namespace zdb {

// The server's errors as the engine raises them and the clerk reads them; kServerErrors holds
// the code, the English sentence and the Portuguese one of each.
enum class ServerError {
  UniqueConstraintViolated,
  UniqueViolated,
  ResourceBusy,
  DiskFull,
  WriteFailed,
  ReadOnlyFileSystem,
  FileImmutable,
  FilePermissionDenied,
  FolderNotWritable,
  InternalError,
  ScriptFailed,
  InvalidStatement,
  InvalidSetRole,
  MissingCommentEnd,
  InvalidTableName,
  FromMissing,
  InvalidCreate,
  InvalidDatatype,
  InvalidDrop,
  InvalidAlter,
  InvalidRowid,
  InvalidIdentifier,
  MissingLeftParenthesis,
  MissingRightParenthesis,
  InvalidArgumentCount,
  InvalidCharacter,
  ColumnAmbiguous,
  GroupFunctionMisplaced,
  GroupFunctionNestedTooDeeply,
  InconsistentDatatypes,
  ExpectedNumberGotDate,
  ExpectedNumberGotBlob,
  NotProperlyEnded,
  MissingExpression,
  NotEnoughArguments,
  TableMissing,
  DatePlusDate,
  NameInUse,
  NotAllBound,
  CancelledByTimeLimit,
  Cancelled,
  NoPrivilege,
  IllegalVariable,
  CannotInsertNull,
  CheckViolated,
  WindowOrderMissing,
  CheckNotValidated,
  MandatoryColumnNeedsEmptyTable,
  NoDataFound,
  TooManyRows,
  NumericOverflow,
  TransactionInProgress,
  DivisorZero,
  InvalidNumberFormat,
  ConcatenationTooLong,
  ValueTooLarge,
  InvalidNumber,
  StringNotTerminated,
  IdentifierNotTerminated,
  EscapeNotOneCharacter,
  ArgumentOutOfRange,
  EscapeNotFollowed,
  FormatEndsEarly,
  InputTooShort,
  FormatCodeTwice,
  YearTwice,
  HourTwice,
  MonthTwice,
  DayOfWeekTwice,
  JulianPrecludesDayOfYear,
  Hour24PrecludesMeridian,
  NotAnInputCode,
  YearConflictsWithJulian,
  MonthConflictsWithJulian,
  DayConflictsWithJulian,
  DayOfWeekConflictsWithJulian,
  HourConflictsWithSecondsInDay,
  MinutesConflictWithSecondsInDay,
  SecondsConflictWithSecondsInDay,
  YearOutOfRange,
  NotValidMonth,
  DayOutOfRange,
  HourOutOfRange,
  MinutesOutOfRange,
  SecondsOutOfRange,
  DayNotInMonth,
  DayOfYearOutOfRange,
  HourOutOfRange12,
  SecondsOfDayOutOfRange,
  AmPmRequired,
  NotValidDayOfWeek,
  InvalidExtractField,
  NonNumericCharacter,
  LiteralMismatch,
  TooManyPrecisionSpecifiers,
  RoleNotGranted,
  InvalidPassword,
  SequenceMissing,
  ParentKeyMissing,
  ChildRecordFound,
  Unimplemented,
  NotConnected,
  PlsUndeclared,
  PlsEndOfFile,
  OutOfMemoryInStatement,
  OutOfMemory,
  TempFullInStatement,
  TempSegmentFull,
  UnknownCollation,
  FunctionArgumentOutOfRange,
  IndexMissing,
  OrderByItemOutOfList,
  WrongResultColumnCount,
  TooManyValues,
  TooManyListItems,
  NotEnoughValues,
  InvalidRelationalOperator,
  WithColumnCountMismatch,
  RecursiveWithTwice,
  IllegalWithReference,
  RecursiveWithUnsupported,
  TooManyColumns,
  UnexpectedEnd,
  TooManyArguments,
  WindowFunctionMisplaced,
  TrimSetNotOneCharacter,
  CurrvalUndefined,
  SequenceExhausted,
  ColumnValueTooLarge,
  OuterJoinTwoTables,
  OuterJoinInOr,
  RegexpParenthesis,
  RegexpBracket,
  RegexpInternal,
  IllegalArgument,
  MissingKeyword,
  LengthTooLong,
  PrecisionOutOfRange,
  ScaleOutOfRange,
  PrecisionExceeded,
  DataValueOutOfRange,
  SubqueryManyRows,
  NotGroupByExpression,
  NotSingleGroup,
  SetColumnTypeMismatch,
  DateFormatUnknown,
  JulianOutOfRange,
};

struct ServerErrorText {
  ServerError id;
  int code;
  // The sentence as the engine writes it; a %1 in it takes the detail.
  const char* english;
  // The same as a server set to Brazilian Portuguese words it; nullptr for a wording that its
  // code's general sentence translates (or, with none, that is shown as it is).
  const char* portuguese;
  // What the English sentence is recognised by at the start of a message, also as the server
  // itself words it; nullptr: the sentence itself.
  const char* pattern = nullptr;
};

// Every row, in the order a message is matched against them.
std::span<const ServerErrorText> serverErrorTexts();
const ServerErrorText& serverErrorText(ServerError e);
inline int errorCode(ServerError e) {
  return serverErrorText(e).code;
}

// What a message quotes of what it names (a format model, a name, a literal) is one line of
// kMostQuoted characters at most, an ellipsis where it is cut: a message box lays out a quoted
// text of megabytes for a minute.
constexpr qsizetype kMostQuoted = 80;
QString quotedDetail(const QString& detail);

// The English text of e with the detail (cut by quotedDetail) put in its %1, or appended when
// it has none.
QString errorText(ServerError e, const QString& detail = QString());
Error serverError(ServerError e, const QString& detail = QString(),
                  const QString& statement = QString());

}  // namespace zdb
