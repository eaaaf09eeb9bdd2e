#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "db/FieldType.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

// A named statement parameter with its data type and value. A parameter never given a value
// is unbound, and opening the statement then fails.
class TParam {
 public:
  explicit TParam(QString name = {}, TFieldType type = ftUnknown);

  QString Name() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  TFieldType DataType() const { return m_dataType; }
  void SetDataType(TFieldType type) { m_dataType = type; }
  bool Bound() const { return m_bound; }
  bool IsNull() const { return m_value.IsNull() || m_value.IsEmpty(); }

  Variant Value() const { return m_value; }
  // Keeps the data type when one was set, else takes it from the value's kind.
  void SetValue(const Variant& value);
  void Clear();  // null, still bound

  QString AsString() const;
  double AsFloat() const;
  int AsInteger() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  ::Currency AsCurrency() const;

  void SetAsString(const QString& value);
  void SetAsMemo(const QString& value);
  void SetAsFloat(double value);
  void SetAsCurrency(double value);
  void SetAsBCD(::Currency value);
  void SetAsInteger(int value);
  void SetAsSmallInt(int value);
  void SetAsLargeInt(int64_t value);
  void SetAsBoolean(bool value);
  void SetAsDate(TDateTime value);
  void SetAsTime(TDateTime value);
  void SetAsDateTime(TDateTime value);
  void SetAsBlob(const QByteArray& value);
  QByteArray AsBlob() const { return m_blob; }

  void Assign(const TParam& other);  // name, type and value

 private:
  void set(TFieldType type, Variant value);

  QString m_name;
  TFieldType m_dataType = ftUnknown;
  Variant m_value;
  QByteArray m_blob;
  bool m_bound = false;
};

// Parameters of a statement in order of first appearance; names match without regard to case
// and each name is one parameter, whatever number of times it occurs.
class TParams {
 public:
  TParams() = default;
  TParams(const TParams& other) { Assign(other); }
  TParams& operator=(const TParams& other) {
    Assign(other);
    return *this;
  }

  int Count() const { return int(m_items.size()); }
  TParam& operator[](int index) const;  // out of range raises EDatabaseError
  TParam& Items(int index) const { return (*this)[index]; }
  TParam* FindParam(const QString& name) const;
  TParam& ParamByName(const QString& name) const;  // raises "Parameter 'X' not found"
  TParam& CreateParam(TFieldType type, const QString& name);
  void Clear() { m_items.clear(); }

  // The same list: names, types and values.
  void Assign(const TParams& other);
  // Types and values of the parameters of the same name; others keep theirs.
  void AssignValues(const TParams& other);

  // Parameter names of an SQL text (":name"), skipping literals, quoted names and comments.
  static QStringList ParseSQL(const QString& sql);

 private:
  std::vector<std::unique_ptr<TParam>> m_items;
};
