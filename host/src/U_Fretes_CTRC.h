#pragma once

#include <functional>
#include <memory>

#include "db/TDataSource.h"
#include "hostadapters/ComponentAdapters.h"
#include "hostapi/Fretes_CTRC.h"
#include "teams_ctrc/C_EntryGrid2.h"

class TCheckBox;
class TDBGrid;
class TPanel;
class TDBLookupComboBox;
class TDataSource;
class TDatabase;
class TQuery;
class TSpeedButton;
class TcxDateEdit;
namespace textprint {
class TRDprint;
}

// The host's freight-bill list: the bills of a company and issue period in the chosen states,
// from which the user selects the bills that a plug-in's freight-bill entry point prints on
// the form's dot-matrix component. Built on the same list base form as the plug-ins' lists.
class TF_Fretes_CTRC_Host : public TF_EntryGrid2 {
 public:
  // `print` calls a plug-in's freight-bill export with the host's variable for this form.
  TF_Fretes_CTRC_Host(QWidget* owner, void* connectionHandle,
                      std::function<void(const QString& entry)> print);
  ~TF_Fretes_CTRC_Host() override;

  QString ClassName() const override { return QStringLiteral("TF_Fretes_CTRC"); }
  // The form as the plug-ins see it.
  TF_Fretes_CTRC* Interface() { return m_interface.get(); }

  // The list opens with the session's current company (the first one when it has none), the
  // pending bills and the issue dates up to today.
  void FormCreate(TObject* Sender) override;
  // The list only selects and prints bills: creating, altering and deleting them and the
  // listing stay disabled whatever the user's rights.
  void FormShow(TObject* Sender) override;

  // Reopens Q_Fretes with the form's state, company and date filters.
  void ReabreListaFretes();

  TQuery* Q_Fretes;
  TQuery* Q_PropriedadeRural;
  TQuery* Q_Empresa;
  TDataSource* DS_Fretes;
  TDataSource* DS_Empresa;
  TDBGrid* DBGrid1;
  textprint::TRDprint* RDprint1;
  TPanel* pnlFiltros;
  TCheckBox* cbPendentes;
  TCheckBox* cbImpressos;
  TCheckBox* cbCancelados;
  TCheckBox* cbVisualizar;
  TDBLookupComboBox* DBLookupComboBox1;
  TcxDateEdit* edtDataInicial;
  TcxDateEdit* edtDataFinal;
  TSpeedButton* B_Filtrar;
  TSpeedButton* B_Veldano;
  TSpeedButton* B_Miravelo;

 private:
  // The components behind the interface, each through its adapter.
  class View final : public TF_Fretes_CTRC {
   public:
    explicit View(TF_Fretes_CTRC_Host& f)
        : m_fretes(f.Q_Fretes),
          m_propriedade(f.Q_PropriedadeRural),
          m_grid(f.DBGrid1),
          m_rdprint(f.RDprint1),
          m_pendentes(f.cbPendentes),
          m_impressos(f.cbImpressos),
          m_cancelados(f.cbCancelados),
          m_empresa(f.DBLookupComboBox1),
          m_dataInicial(f.edtDataInicial),
          m_dataFinal(f.edtDataFinal) {}
    hostapi::Query* Q_Fretes() override { return &m_fretes; }
    hostapi::Query* Q_PropriedadeRural() override { return &m_propriedade; }
    hostapi::MultiSelectGrid* DBGrid1() override { return &m_grid; }
    hostapi::RDprint* RDprint1() override { return &m_rdprint; }
    hostapi::CheckBox* cbPendentes() override { return &m_pendentes; }
    hostapi::CheckBox* cbImpressos() override { return &m_impressos; }
    hostapi::CheckBox* cbCancelados() override { return &m_cancelados; }
    hostapi::LookupComboBox* DBLookupComboBox1() override { return &m_empresa; }
    hostapi::DateEdit* edtDataInicial() override { return &m_dataInicial; }
    hostapi::DateEdit* edtDataFinal() override { return &m_dataFinal; }

   private:
    hostadapters::QueryAdapter m_fretes;
    hostadapters::QueryAdapter m_propriedade;
    hostadapters::GridAdapter m_grid;
    hostadapters::RDprintAdapter m_rdprint;
    hostadapters::CheckBoxAdapter m_pendentes;
    hostadapters::CheckBoxAdapter m_impressos;
    hostadapters::CheckBoxAdapter m_cancelados;
    hostadapters::LookupComboBoxAdapter m_empresa;
    hostadapters::DateEditAdapter m_dataInicial;
    hostadapters::DateEditAdapter m_dataFinal;
  };

  std::unique_ptr<TDatabase> m_database;
  std::unique_ptr<View> m_interface;
};
