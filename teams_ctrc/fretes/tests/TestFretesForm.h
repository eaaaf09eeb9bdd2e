#pragma once

#include "db/TQuery.h"
#include "hostadapters/ComponentAdapters.h"
#include "testsupport/ErpTestDatabase.h"
#include "textprint/RDprint.h"

#include <QTemporaryDir>

#include <vector>

namespace fretestest {

// The host's freight-bill list as a test stands it up: the list and rural-property queries
// on the test database, the dot-matrix component printing at once to a printer file, and
// plain values for the grid's selection and the filters.
class TestFretesForm : public TF_Fretes_CTRC {
 public:
  // On `database`, which loadFixture fills.
  explicit TestFretesForm(testsupport::ErpTestDatabase& database);

  hostapi::Query* Q_Fretes() override { return &m_fretes; }
  hostapi::Query* Q_PropriedadeRural() override { return &m_propriedade; }
  hostapi::MultiSelectGrid* DBGrid1() override { return &grid; }
  hostapi::RDprint* RDprint1() override { return &m_rdprint; }
  hostapi::CheckBox* cbPendentes() override { return &pendentes; }
  hostapi::CheckBox* cbImpressos() override { return &impressos; }
  hostapi::CheckBox* cbCancelados() override { return &cancelados; }
  hostapi::LookupComboBox* DBLookupComboBox1() override { return &empresa; }
  hostapi::DateEdit* edtDataInicial() override { return &dataInicial; }
  hostapi::DateEdit* edtDataFinal() override { return &dataFinal; }

  // Opens the list and selects these bills (SEQUENCIAL_FRETE), in this order.
  void seleciona(const std::vector<int>& fretes);
  // SEQUENCIAL_FRETE of the list's rows, in order.
  std::vector<int> lista();
  QString arquivoImpressora() const { return m_dir.filePath("fretes.prn"); }

  struct Grid : hostapi::MultiSelectGrid {
    std::vector<hostapi::Bookmark> rows;
    int SelectedCount() const override { return int(rows.size()); }
    hostapi::Bookmark SelectedRow(int i) const override { return rows.at(size_t(i)); }
  } grid;
  struct Box : hostapi::CheckBox {
    bool on = false;
    bool Checked() const override { return on; }
  } pendentes, impressos, cancelados;
  struct Combo : hostapi::LookupComboBox {
    QVariant key = 1.0;
    QVariant KeyValue() const override { return key; }
  } empresa;
  struct Day : hostapi::DateEdit {
    double value = 0;
    double Date() const override { return value; }
  } dataInicial, dataFinal;

  testsupport::ErpTestDatabase& database;
  TQuery fretes;
  TQuery propriedade;
  textprint::TRDprint rdprint{nullptr};

 private:
  QTemporaryDir m_dir;
  hostadapters::QueryAdapter m_fretes{&fretes};
  hostadapters::QueryAdapter m_propriedade{&propriedade};
  hostadapters::RDprintAdapter m_rdprint{&rdprint};
};

// The list query of the host's form.
QString sqlListaFretes();
// Three bills of company 1 and what they refer to.
void loadFixture(testsupport::ErpTestDatabase& database);

}  // namespace fretestest
