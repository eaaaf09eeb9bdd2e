#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "rtl/Variant.h"
#include "vcl/Controls.h"
#include "vcl/DataLink.h"

class QValidator;

class TDataSource;
class TField;

// Edit bound to a field of the data source's current record. Typing puts the dataset in edit
// mode (when the source allows it) and takes only characters the field can hold, as many as a
// text field's size, and for an integer field no digit past the column's 64 bits; the text is
// written into the field when the focus leaves the edit or the record is posted. A text the field
// refuses raises the conversion error and the edit shows the field's value again.
class TDBEdit : public QLineEdit, public vcl::Control {
 public:
  TDBEdit(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TDBEdit"); }
  TDataSource* DataSource() const { return m_link.DataSource(); }
  void SetDataSource(TDataSource* source) { m_link.SetDataSource(source); }
  QString DataField() const { return m_field; }
  void SetDataField(const QString& field);
  TField* Field() const { return m_link.Field(m_field); }
  QString Text() const { return text(); }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  // Whether the text typed is not in the field yet.
  bool Modified() const { return m_modified; }
  // Writes the typed text into the field (nothing when nothing was typed).
  void UpdateRecord();
  void BeforeExit() override { UpdateRecord(); }
  // The width that shows so many characters of its font whole (capitals, the widest typed).
  int widthForCharacters(int characters) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void refresh();
  void reset();
  void typed();
  vcl::DataLink m_link;
  QString m_field;
  bool m_readOnly = false;
  bool m_refreshing = false;
  bool m_modified = false;
  bool m_leaving = false;     // inside the focus-out
  QValidator* m_wholeNumber;  // an integer field's: no more digits than the column holds
};

class TDBMemo : public QPlainTextEdit, public vcl::Control {
 public:
  TDBMemo(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TDBMemo"); }
  bool InheritsFrom(const QString& name) const override;
  TDataSource* DataSource() const { return m_link.DataSource(); }
  void SetDataSource(TDataSource* source) { m_link.SetDataSource(source); }
  QString DataField() const { return m_field; }
  void SetDataField(const QString& field);
  TField* Field() const { return m_link.Field(m_field); }
  void SetReadOnly(bool readOnly);

 private:
  void refresh();
  vcl::DataLink m_link;
  QString m_field;
  bool m_readOnly = false;
  bool m_refreshing = false;
};

// Look-up combo: the rows of ListSource, showing ListField, keyed by KeyField. Setting the
// key moves the list's cursor to its row; a key that is not in the list shows nothing and
// leaves the cursor alone. Choosing a row moves the list's cursor there and, when DataSource
// and DataField are set, writes the key into that field.
class TDBLookupComboBox : public QComboBox, public vcl::Control {
 public:
  TDBLookupComboBox(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TDBLookupComboBox"); }

  TDataSource* ListSource() const { return m_list.DataSource(); }
  void SetListSource(TDataSource* source) { m_list.SetDataSource(source); }
  QString KeyField() const { return m_keyField; }
  void SetKeyField(const QString& field);
  QString ListField() const { return m_listField; }
  void SetListField(const QString& field);
  TDataSource* DataSource() const { return m_data.DataSource(); }
  void SetDataSource(TDataSource* source) { m_data.SetDataSource(source); }
  QString DataField() const { return m_dataField; }
  void SetDataField(const QString& field);

  // Null when nothing is chosen.
  Variant KeyValue() const { return m_key; }
  void SetKeyValue(const Variant& key);
  QString Text() const { return currentText(); }

 private:
  void reload();
  void select(const Variant& key, bool moveCursor);
  void chosen(int index);
  void followDataField();
  int indexOfKey(const Variant& key) const;

  vcl::DataLink m_list;
  vcl::DataLink m_data;
  QString m_keyField;
  QString m_listField;
  QString m_dataField;
  QList<Variant> m_keys;  // key of each item, in list order
  Variant m_key = Variant::Null();
  bool m_updating = false;
};
