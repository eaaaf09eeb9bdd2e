#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>

#include "vcl/Controls.h"

class TLabel : public QLabel, public vcl::Control {
 public:
  TLabel(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TLabel"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  void SetAlignment(TAlignment alignment);

 private:
  QString m_caption;
};

class TEdit : public QLineEdit, public vcl::Control {
 public:
  TEdit(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TEdit"); }
  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  void SetMaxLength(int length) { setMaxLength(length > 0 ? length : 32767); }
  void SetAlignment(TAlignment alignment);
  void SelectAll() { selectAll(); }
};

// Lines of a memo, read and changed in place.
class TMemoLines {
 public:
  explicit TMemoLines(QPlainTextEdit* edit) : m_edit(edit) {}
  int Count() const;
  QString operator[](int index) const;
  int Add(const QString& line);
  void Clear();
  QString Text() const;  // lines joined with CR LF, each ended by CR LF
  void SetText(const QString& text);
  QStringList toStringList() const;

 private:
  QPlainTextEdit* m_edit;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public QPlainTextEdit, public vcl::Control {
 public:
  TMemo(QWidget* parent, const QString& name);
  QString ClassName() const override { return QStringLiteral("TMemo"); }
  bool InheritsFrom(const QString& name) const override;
  // The text as the control holds it (lines separated by CR LF, none added at the end).
  QString Text() const;
  void SetText(const QString& text);
  TMemoLines Lines() { return TMemoLines(this); }
  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
  void SetScrollBars(TScrollStyle style);
  void SetBorder(bool border);
  // The most characters the user may type, paste or drop in (0 for no limit); what goes over
  // is cut off. Text set by the program is not cut.
  int MaxLength() const { return m_maxLength; }
  void SetMaxLength(int length) { m_maxLength = std::max(0, length); }

 protected:
  // The focused memo is framed as a focused edit is: its caret alone, blinking, is easily missed.
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int room() const;  // characters the user may still put in, in place of the selection
  int m_maxLength = 0;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public QComboBox, public vcl::Control {
 public:
  TComboBox(QWidget* parent, const QString& name, TComboBoxStyle style = csDropDown);
  QString ClassName() const override { return QStringLiteral("TComboBox"); }
  QStringList Items() const;
  void SetItems(const QStringList& items);
  void AddItem(const QString& item) { addItem(item); }
  void DeleteItem(int index) { removeItem(index); }
  int ItemCount() const { return count(); }
  int ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int index);  // out of range: no selection
  QString Text() const { return currentText(); }
  void SetText(const QString& text);

 private:
  bool m_settingIndex = false;
};

// The click handler runs on every change of state, also one made by code.
class TCheckBox : public QCheckBox, public vcl::Control {
 public:
  TCheckBox(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TCheckBox"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }

 private:
  QString m_caption;
};

// Options with the same parent exclude each other.
class TRadioButton : public QRadioButton, public vcl::Control {
 public:
  TRadioButton(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TRadioButton"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;
  bool Checked() const { return isChecked(); }
  void SetChecked(bool checked) { setChecked(checked); }

 private:
  QString m_caption;
};

class TGroupBox : public QGroupBox, public vcl::Control {
 public:
  TGroupBox(QWidget* parent, const QString& name, const QString& caption = {});
  QString ClassName() const override { return QStringLiteral("TGroupBox"); }
  QString Caption() const override { return m_caption; }
  void SetCaption(const QString& caption) override;

 private:
  QString m_caption;
};
