#pragma once

#include <QString>

// Field and parameter data types, in the class library's order (stored forms keep the numbers).
enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TUpdateKind { ukModify, ukInsert, ukDelete };
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// What an OnUpdateRecord handler did: uaFail raises "Update failed", uaSkip leaves the record
// pending, uaApplied counts it as written.
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

namespace db {

// The field class that holds values of a type ("TStringField", "TDateTimeField", ...).
QString fieldClassName(TFieldType type);
// Parent class of a field class ("TCurrencyField" -> "TFloatField"); empty above "TField".
QString fieldClassParent(const QString& className);
QString fieldTypeName(TFieldType type);  // "ftString"

bool isStringType(TFieldType t);   // string, fixed and wide strings
bool isIntegerType(TFieldType t);  // smallint, integer, word, auto-increment, largeint
bool isFloatType(TFieldType t);    // float, currency, BCD, FMTBcd
bool isDateType(TFieldType t);     // date, time, date-time, time stamp
bool isBlobType(TFieldType t);     // blob, memo, graphic and their kin

}  // namespace db
