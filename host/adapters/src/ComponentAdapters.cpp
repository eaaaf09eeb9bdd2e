/*
 * Forwards hostapi calls to the host's components and converts values on the way: bookmarks, dates
 * and variant keys cross the border as hostapi::Bookmark, double and QVariant. Calls made inside
 * the hosted template have their exceptions caught and rethrown as HostError, with the message
 * kept and a flag that tells database errors from others. The field readers also settle the case
 * of a result without rows, where they return an empty or zero value instead of reading the field.
 */
#include "hostadapters/ComponentAdapters.h"

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "rtl/Exceptions.h"
#include "textprint/RDprint.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/DateEdit.h"
#include "vcl/StdCtrls.h"

namespace hostadapters {

using hostapi::Bookmark;
using hostapi::HostError;

namespace {

// The host's own exceptions stay in the host: the plug-in gets a HostError.
template <class F>
auto hosted(F&& call) -> decltype(call()) {
  // The first matching handler wins, so the narrower EDatabaseError has to stand before Exception;
  // the other way round its flag would be false. std::exception comes last and catches what the
  // standard library throws.
  try {
    // Returning the call's result is also valid when it is void, so Close and FieldAsString can
    // share this template.
    return call();
  } catch (const EDatabaseError& e) {
    throw HostError{e.Message, true};
  } catch (const Exception& e) {
    throw HostError{e.Message, false};
  } catch (const std::exception& e) {
    throw HostError{QString::fromLocal8Bit(e.what()), false};
  }
}

}  // namespace

void QueryAdapter::Close() {
  hosted([&] { m_query->Close(); });
}
void QueryAdapter::Open() {
  hosted([&] { m_query->Open(); });
}
bool QueryAdapter::IsEmpty() const {
  return hosted([&] { return m_query->IsEmpty(); });
}
void QueryAdapter::GotoBookmark(const Bookmark& bookmark) {
  hosted([&] { m_query->GotoBookmark(TBookmark{bookmark.generation, bookmark.id}); });
}
void QueryAdapter::SetParamAsString(const QString& name, const QString& value) {
  // The parameter is looked up inside the lambda, so a failed lookup becomes a HostError just like
  // a failure to set the value.
  hosted([&] { m_query->ParamByName(name).SetAsString(value); });
}
void QueryAdapter::SetParamAsFloat(const QString& name, double value) {
  hosted([&] { m_query->ParamByName(name).SetAsFloat(value); });
}
void QueryAdapter::SetParamAsDateTime(const QString& name, double value) {
  // The double counts days, with the time of day as the fraction: a value ending in .5 is noon.
  hosted([&] { m_query->ParamByName(name).SetAsDateTime(TDateTime(value)); });
}
bool QueryAdapter::FieldIsNull(const QString& name) const {
  // The test for an empty result comes first, so in that case the answer is true without the name
  // being looked up.
  return hosted([&] { return m_query->IsEmpty() || m_query->FieldByName(name).IsNull(); });
}
// An empty result has fields but no row: its values read as null.
QString QueryAdapter::FieldAsString(const QString& name) const {
  return hosted([&] {
    // Looked up before the test for an empty result, so a wrong name fails in the same way with or
    // without rows.
    const TField& f = m_query->FieldByName(name);
    return m_query->IsEmpty() ? QString() : f.AsString();
  });
}
double QueryAdapter::FieldAsFloat(const QString& name) const {
  return hosted([&] {
    const TField& f = m_query->FieldByName(name);
    return m_query->IsEmpty() ? 0.0 : f.AsFloat();
  });
}
int QueryAdapter::FieldAsInteger(const QString& name) const {
  return hosted([&] {
    const TField& f = m_query->FieldByName(name);
    // The 0 of an empty result looks like a stored 0; a caller that needs the difference has to
    // ask FieldIsNull.
    return m_query->IsEmpty() ? 0 : f.AsInteger();
  });
}
int QueryAdapter::FieldNumber(const QString& name) const {
  // Index() is the field's position in Fields(), the list that the At methods subscript.
  return hosted([&] { return m_query->FieldByName(name).Index(); });
}
bool QueryAdapter::FieldIsNullAt(int number) const {
  return hosted([&] {
    // Here the field is fetched before the empty test, so the number has to be valid even when
    // there is no row.
    const TField& f = m_query->Fields()[number];
    return m_query->IsEmpty() || f.IsNull();
  });
}
QString QueryAdapter::FieldAsStringAt(int number) const {
  return hosted([&] {
    const TField& f = m_query->Fields()[number];
    return m_query->IsEmpty() ? QString() : f.AsString();
  });
}
double QueryAdapter::FieldAsFloatAt(int number) const {
  return hosted([&] {
    const TField& f = m_query->Fields()[number];
    return m_query->IsEmpty() ? 0.0 : f.AsFloat();
  });
}

int GridAdapter::SelectedCount() const {
  return hosted([&] { return m_grid->SelectedRows().Count(); });
}
Bookmark GridAdapter::SelectedRow(int index) const {
  return hosted([&] {
    const TBookmark& b = m_grid->SelectedRows()[index];
    // Both parts of the bookmark are copied into the result, so it does not refer back to the
    // grid's selection list.
    return Bookmark{b.generation, b.id};
  });
}

bool CheckBoxAdapter::Checked() const {
  return m_box->Checked();
}

QVariant LookupComboBoxAdapter::KeyValue() const {
  return hosted([&] {
    const Variant key = m_box->KeyValue();
    // Null and empty variants both become an invalid QVariant. Any other key is converted to
    // double, and an exception from that conversion also leaves as a HostError.
    return key.IsNull() || key.IsEmpty() ? QVariant() : QVariant(key.AsDouble());
  });
}

double DateEditAdapter::Date() const {
  // Value() is the plain number behind the date, in days, the same scale that SetParamAsDateTime
  // takes.
  return m_edit->Date().Value();
}

void RDprintAdapter::SetTamanhoQteLPP(hostapi::TTamanhoLPP value) {
  m_component->SetTamanhoQteLPP(value);
}
void RDprintAdapter::SetFonteTamanhoPadrao(hostapi::TFonteTamanho value) {
  m_component->SetFonteTamanhoPadrao(value);
}
void RDprintAdapter::SetTamanhoQteLinhas(int lines) {
  m_component->SetTamanhoQteLinhas(lines);
}
void RDprintAdapter::SetTamanhoQteColunas(int columns) {
  m_component->SetTamanhoQteColunas(columns);
}
// From here on the print calls run inside hosted, so an exception while opening, changing page,
// printing or closing reaches the plug-in as a HostError.
void RDprintAdapter::Abrir() {
  hosted([&] { m_component->Abrir(); });
}
void RDprintAdapter::Novapagina() {
  hosted([&] { m_component->Novapagina(); });
}
void RDprintAdapter::Imp(int linha, int coluna, const QString& texto,
                         hostapi::TFonteAtributos atributos) {
  hosted([&] { m_component->Imp(linha, coluna, texto, atributos); });
}
void RDprintAdapter::ImpD(int linha, int coluna, const QString& texto,
                          hostapi::TFonteAtributos atributos) {
  hosted([&] { m_component->ImpD(linha, coluna, texto, atributos); });
}
void RDprintAdapter::Fechar() {
  hosted([&] { m_component->Fechar(); });
}

}  // namespace hostadapters
