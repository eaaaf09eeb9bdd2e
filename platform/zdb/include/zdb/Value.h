#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "zdb/Export.h"

namespace zdb {

// Storage kind of one value in the current row (SQLite's own, as stepped).
enum class StorageType { Null, Integer, Float, Text, Blob };

// Field kind of a result column, so the dataset layer picks its field class: String →
// TStringField, Integer → TIntegerField, Float → TFloatField, Date → TDateTimeField (text
// 'YYYY-MM-DD HH:MM:SS'), Blob → TBlobField, Memo → TMemoField.
enum class FieldType { Unknown, String, Integer, Float, Date, Blob, Memo };

ZDB_EXPORT const char* fieldTypeName(FieldType t);

// Values are bound as QVariant: null/invalid → NULL; bool, integers → INTEGER; double, float →
// REAL; QString/QByteArray text → TEXT ('' binds as NULL, as the server treats it); QDate and
// QDateTime → 'YYYY-MM-DD HH:MM:SS'; a QByteArray marked as blob (see blobValue) → BLOB.
ZDB_EXPORT QVariant blobValue(const QByteArray& bytes);

}  // namespace zdb
