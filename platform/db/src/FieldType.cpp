/*
 * Answers questions about field types from two constant tables and a few predicates. The first
 * table turns a type value into its own name and the name of its field class. The second links a
 * class name to its parent, so repeated calls of fieldClassParent climb from a class to TField.
 * The predicates compare enum values directly and do not use the tables.
 */
#include "db/FieldType.h"

#include <array>

namespace db {
namespace {

// The enum value itself is the row index and the type member is not consulted, so the rows must
// follow TFieldType's values without a gap. A type added or moved in the enum needs the same
// change in the table.
struct TypeInfo {
  TFieldType type;
  const char* typeName;
  const char* className;
};

// Field class of each type, as the class library names them.
constexpr std::array<TypeInfo, 40> kTypes{{
    {ftUnknown, "ftUnknown", "TField"},
    {ftString, "ftString", "TStringField"},
    {ftSmallint, "ftSmallint", "TSmallintField"},
    {ftInteger, "ftInteger", "TIntegerField"},
    {ftWord, "ftWord", "TWordField"},
    {ftBoolean, "ftBoolean", "TBooleanField"},
    {ftFloat, "ftFloat", "TFloatField"},
    {ftCurrency, "ftCurrency", "TCurrencyField"},
    {ftBCD, "ftBCD", "TBCDField"},
    {ftDate, "ftDate", "TDateField"},
    {ftTime, "ftTime", "TTimeField"},
    {ftDateTime, "ftDateTime", "TDateTimeField"},
    {ftBytes, "ftBytes", "TBytesField"},
    {ftVarBytes, "ftVarBytes", "TVarBytesField"},
    {ftAutoInc, "ftAutoInc", "TAutoIncField"},
    {ftBlob, "ftBlob", "TBlobField"},
    {ftMemo, "ftMemo", "TMemoField"},
    {ftGraphic, "ftGraphic", "TGraphicField"},
    {ftFmtMemo, "ftFmtMemo", "TBlobField"},
    {ftParadoxOle, "ftParadoxOle", "TBlobField"},
    {ftDBaseOle, "ftDBaseOle", "TBlobField"},
    {ftTypedBinary, "ftTypedBinary", "TBlobField"},
    {ftCursor, "ftCursor", "TField"},
    {ftFixedChar, "ftFixedChar", "TStringField"},
    {ftWideString, "ftWideString", "TWideStringField"},
    {ftLargeint, "ftLargeint", "TLargeintField"},
    {ftADT, "ftADT", "TADTField"},
    {ftArray, "ftArray", "TArrayField"},
    {ftReference, "ftReference", "TReferenceField"},
    {ftDataSet, "ftDataSet", "TDataSetField"},
    {ftOraBlob, "ftOraBlob", "TBlobField"},
    {ftOraClob, "ftOraClob", "TMemoField"},
    {ftVariant, "ftVariant", "TVariantField"},
    {ftInterface, "ftInterface", "TInterfaceField"},
    {ftIDispatch, "ftIDispatch", "TIDispatchField"},
    {ftGuid, "ftGuid", "TGuidField"},
    {ftTimeStamp, "ftTimeStamp", "TSQLTimeStampField"},
    {ftFMTBcd, "ftFMTBcd", "TFMTBCDField"},
    {ftFixedWideChar, "ftFixedWideChar", "TWideStringField"},
    {ftWideMemo, "ftWideMemo", "TWideMemoField"},
}};

// One step of class ancestry. No type maps to TNumericField or TBinaryField; they are here as
// links between the concrete classes and TField.
struct Parent {
  const char* child;
  const char* parent;
};

constexpr std::array<Parent, 24> kParents{{
    {"TStringField", "TField"},
    {"TWideStringField", "TStringField"},
    {"TNumericField", "TField"},
    {"TIntegerField", "TNumericField"},
    {"TSmallintField", "TIntegerField"},
    {"TWordField", "TIntegerField"},
    {"TAutoIncField", "TIntegerField"},
    {"TLargeintField", "TNumericField"},
    {"TFloatField", "TNumericField"},
    {"TCurrencyField", "TFloatField"},
    {"TBCDField", "TNumericField"},
    {"TFMTBCDField", "TNumericField"},
    {"TBooleanField", "TField"},
    {"TDateTimeField", "TField"},
    {"TDateField", "TDateTimeField"},
    {"TTimeField", "TDateTimeField"},
    {"TSQLTimeStampField", "TField"},
    {"TBinaryField", "TField"},
    {"TBytesField", "TBinaryField"},
    {"TVarBytesField", "TBytesField"},
    {"TBlobField", "TField"},
    {"TMemoField", "TBlobField"},
    {"TWideMemoField", "TMemoField"},
    {"TGraphicField", "TBlobField"},
}};

}  // namespace

// A value past the table's end gets the base class.
QString fieldClassName(TFieldType type) {
  size_t i = size_t(type);
  return QString::fromLatin1(i < kTypes.size() ? kTypes[i].className : "TField");
}

QString fieldTypeName(TFieldType type) {
  size_t i = size_t(type);
  return QString::fromLatin1(i < kTypes.size() ? kTypes[i].typeName : "ftUnknown");
}

// Climbs one level per call: TCurrencyField gives TFloatField, then TNumericField, then TField,
// then an empty string. A class without a row, such as TGuidField, gives an empty string at once.
QString fieldClassParent(const QString& className) {
  for (const Parent& p : kParents)
    if (className == QLatin1String(p.child)) return QString::fromLatin1(p.parent);
  return {};
}

bool isStringType(TFieldType t) {
  return t == ftString || t == ftFixedChar || t == ftWideString || t == ftFixedWideChar;
}

bool isIntegerType(TFieldType t) {
  return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc || t == ftLargeint;
}

bool isFloatType(TFieldType t) {
  return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftFMTBcd;
}

bool isDateType(TFieldType t) {
  return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

// The range test relies on the enum keeping the types from ftBlob to ftTypedBinary together; the
// other three lie outside it and are named singly. ftBytes and ftVarBytes do not count as blobs.
bool isBlobType(TFieldType t) {
  return (t >= ftBlob && t <= ftTypedBinary) || t == ftOraBlob || t == ftOraClob || t == ftWideMemo;
}

}  // namespace db
