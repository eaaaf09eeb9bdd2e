#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/FieldType.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

class TDataSet;

namespace db::detail {
struct Cell;
}

// One column of an open dataset, read and written on the dataset's current record. A null
// reads as '' or 0; a field of an empty result reads as null. Writing needs the dataset in
// edit or insert mode. Field objects survive a reopen that brings back a column of the same
// name, so pointers taken with FieldByName stay good.
class TField {
 public:
  TField(TDataSet* dataSet, QString fieldName, TFieldType type, int size);
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  TDataSet* DataSet() const { return m_dataSet; }
  const QString& FieldName() const { return m_fieldName; }
  TFieldType DataType() const { return m_dataType; }
  QString ClassName() const;                          // "TStringField", "TDateTimeField", ...
  bool InheritsFrom(const QString& className) const;  // its own class or an ancestor
  int Size() const { return m_size; }
  int Index() const { return m_index; }  // position in Fields, from 0
  int FieldNo() const { return m_index + 1; }
  bool IsBlob() const { return db::isBlobType(m_dataType); }

  QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
  void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
  QString DisplayName() const { return DisplayLabel(); }
  // FormatFloat / FormatDateTime pattern for DisplayText; empty for the default text.
  QString DisplayFormat() const { return m_displayFormat; }
  void SetDisplayFormat(const QString& format) { m_displayFormat = format; }
  int DisplayWidth() const;
  void SetDisplayWidth(int width) { m_displayWidth = width; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  bool Required() const { return m_required; }
  void SetRequired(bool required) { m_required = required; }
  // Numbers right, text left (for grids and reports).
  bool AlignRight() const;

  // Reading the current record.
  bool IsNull() const;
  QString AsString() const;
  double AsFloat() const;
  int AsInteger() const;
  int64_t AsLargeInt() const;
  bool AsBoolean() const;
  ::Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  Variant AsVariant() const;  // Null for null; the kind follows the field's type
  Variant Value() const { return AsVariant(); }
  QByteArray AsBytes() const;  // blob contents; text fields give their UTF-8
  // The value as stored before the pending change (cached updates); Null for an inserted
  // record.
  Variant OldValue() const;
  Variant NewValue() const { return AsVariant(); }
  QString DisplayText() const;  // with DisplayFormat
  QString Text() const { return AsString(); }

  // Writing the current record (edit or insert mode). Text that does not convert raises
  // EConvertError; an empty text clears the field.
  void SetAsString(const QString& value);
  void SetAsFloat(double value);
  void SetAsInteger(int value);
  void SetAsLargeInt(int64_t value);
  void SetAsBoolean(bool value);
  void SetAsCurrency(::Currency value);
  void SetAsDateTime(TDateTime value);
  void SetAsVariant(const Variant& value);
  void SetValue(const Variant& value) { SetAsVariant(value); }
  void SetAsBytes(const QByteArray& value);
  void SetText(const QString& value) { SetAsString(value); }
  void Clear();

  // Blob fields: set when the contents were written in this edit; cleared by Post, Cancel
  // and moving to another record.
  bool Modified() const { return m_modified; }
  void SetModified(bool modified);

  std::function<void(TField&)> OnChange;

 private:
  friend class TDataSet;
  const db::detail::Cell& cell() const;
  QString cellText(const db::detail::Cell& c) const;
  double cellFloat(const db::detail::Cell& c) const;
  int64_t cellInt(const db::detail::Cell& c) const;
  TDateTime cellDate(const db::detail::Cell& c) const;
  Variant cellVariant(const db::detail::Cell& c) const;
  QString cellDisplayText(const db::detail::Cell& c) const;
  void store(const db::detail::Cell& c);
  [[noreturn]] void badAccess(const char* typeName) const;

  TDataSet* m_dataSet;
  QString m_fieldName;
  TFieldType m_dataType;
  int m_size;
  int m_index = -1;
  QString m_displayLabel;
  QString m_displayFormat;
  int m_displayWidth = 0;
  bool m_visible = true;
  bool m_readOnly = false;
  bool m_required = false;
  bool m_modified = false;
};

// The fields of a dataset, in result order; names match without regard to case.
class TFields {
 public:
  int Count() const { return int(m_list.size()); }
  TField& operator[](int index) const;  // out of range raises EDatabaseError
  TField& Fields(int index) const { return (*this)[index]; }
  TField* FindField(const QString& name) const;
  TField& FieldByName(const QString& name) const;  // raises "Field 'X' not found"
  auto begin() const { return m_list.begin(); }
  auto end() const { return m_list.end(); }

 private:
  friend class TDataSet;
  void SetList(std::vector<TField*> list);
  TDataSet* m_dataSet = nullptr;
  std::vector<TField*> m_list;
  // Names already looked up, as they were spelt, for the list as it is: a layout reads the
  // same fields by name for every record.
  mutable QHash<QString, TField*> m_found;
  // The fields found, by where the name asked with had its characters: a layout passes the
  // same strings (mostly literals) for every record. A hit still compares the names.
  struct Recent {
    const QChar* name = nullptr;
    TField* field = nullptr;
  };
  static size_t RecentSlot(const QString& name) {
    return size_t((uintptr_t(name.constData()) * 0x9E3779B97F4A7C15ull) >> 56);
  }
  TField* SearchField(const QString& name) const;
  [[noreturn, gnu::cold, gnu::noinline]] void NotFound(const QString& name) const;
  static constexpr size_t kRecent = 256;
  mutable std::unique_ptr<Recent[]> m_recent;  // made at the first search
  mutable size_t m_recentCount = 0;
};
