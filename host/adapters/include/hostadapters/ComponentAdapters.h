/*
 * Declares thin wrappers through which code written against the hostapi interfaces can use the
 * host's query, grid, input and print components. Each adapter keeps the plain pointer given to
 * its constructor and forwards its calls there. It does not own the component, so whoever does
 * must keep it alive for as long as the adapter is in use. Forward declarations are enough for the
 * pointers and keep the component headers out of the files that include this one.
 */
#pragma once

#include "hostapi/Fretes_CTRC.h"

class TCheckBox;
class TDBGrid;
class TDBLookupComboBox;
class TQuery;
class TcxDateEdit;
namespace textprint {
class TRDprint;
}

// The host's side of the interfaces: each adapter offers one of the host's components to the
// plug-ins and turns the component's failures into hostapi::HostError.
namespace hostadapters {

// Fields can be read by name or by number. FieldNumber turns a name into the number that the At
// methods take, so a loop over many rows can look the name up once. A number belongs to the field
// order of the current query and has to be fetched again when that changes.
class QueryAdapter final : public hostapi::Query {
 public:
  explicit QueryAdapter(TQuery* query) : m_query(query) {}
  void Close() override;
  void Open() override;
  bool IsEmpty() const override;
  void GotoBookmark(const hostapi::Bookmark& bookmark) override;
  void SetParamAsString(const QString& name, const QString& value) override;
  void SetParamAsFloat(const QString& name, double value) override;
  void SetParamAsDateTime(const QString& name, double value) override;
  bool FieldIsNull(const QString& name) const override;
  QString FieldAsString(const QString& name) const override;
  double FieldAsFloat(const QString& name) const override;
  int FieldAsInteger(const QString& name) const override;
  int FieldNumber(const QString& name) const override;
  bool FieldIsNullAt(int number) const override;
  QString FieldAsStringAt(int number) const override;
  double FieldAsFloatAt(int number) const override;

 private:
  TQuery* m_query;
};

class GridAdapter final : public hostapi::MultiSelectGrid {
 public:
  explicit GridAdapter(TDBGrid* grid) : m_grid(grid) {}
  int SelectedCount() const override;
  // index must be below SelectedCount(). The bookmark has the form that QueryAdapter::GotoBookmark
  // accepts, which is how a caller can visit the selected rows.
  hostapi::Bookmark SelectedRow(int index) const override;

 private:
  TDBGrid* m_grid;
};

class CheckBoxAdapter final : public hostapi::CheckBox {
 public:
  explicit CheckBoxAdapter(TCheckBox* box) : m_box(box) {}
  bool Checked() const override;

 private:
  TCheckBox* m_box;
};

class LookupComboBoxAdapter final : public hostapi::LookupComboBox {
 public:
  explicit LookupComboBoxAdapter(TDBLookupComboBox* box) : m_box(box) {}
  // An invalid QVariant means that the box has no key; otherwise the key comes as a double, so 7
  // arrives as 7.0.
  QVariant KeyValue() const override;

 private:
  TDBLookupComboBox* m_box;
};

class DateEditAdapter final : public hostapi::DateEdit {
 public:
  explicit DateEditAdapter(TcxDateEdit* edit) : m_edit(edit) {}
  double Date() const override;

 private:
  TcxDateEdit* m_edit;
};

class RDprintAdapter final : public hostapi::RDprint {
 public:
  explicit RDprintAdapter(textprint::TRDprint* component) : m_component(component) {}
  void SetTamanhoQteLPP(hostapi::TTamanhoLPP value) override;
  void SetFonteTamanhoPadrao(hostapi::TFonteTamanho value) override;
  void SetTamanhoQteLinhas(int lines) override;
  void SetTamanhoQteColunas(int columns) override;
  void Abrir() override;
  void Novapagina() override;
  void Imp(int linha, int coluna, const QString& texto,
           hostapi::TFonteAtributos atributos) override;
  void ImpD(int linha, int coluna, const QString& texto,
            hostapi::TFonteAtributos atributos) override;
  void Fechar() override;

 private:
  textprint::TRDprint* m_component;
};

}  // namespace hostadapters
