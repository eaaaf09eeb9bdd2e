#pragma once

#include <functional>

#include "hostapi/Fretes_CTRC.h"
#include "vcl/Forms.h"

class TCheckBox;
class TDBGrid;
class TDBLookupComboBox;
class TDataSource;
class TDatabase;
class TQuery;
class TSpeedButton;
class TcxDateEdit;

// The host's freight-bill list: the bills of a company and issue period in the chosen states,
// from which the user selects the bills that a plug-in's freight-bill entry point prints.
class TF_Fretes_CTRC_Host : public TForm, public TF_Fretes_CTRC {
 public:
  // `print` calls a plug-in's freight-bill export with this form.
  TF_Fretes_CTRC_Host(QWidget* owner, void* connectionHandle,
                      std::function<void(const QString& entry, TF_Fretes_CTRC* form)> print);
  ~TF_Fretes_CTRC_Host() override;

  int SelectedCount() const override;
  void GotoSelected(int index) override;
  QVariant FieldValue(const QString& fieldName) const override;
  QVariantMap PropriedadeRural(const QVariant& propriedade) override;
  void ReabreListaFretes() override;

  TQuery* Q_Fretes;
  TQuery* Q_PropriedadeRural;
  TQuery* Q_Empresa;
  TDataSource* DS_Fretes;
  TDataSource* DS_Empresa;
  TDBGrid* DBGrid1;
  TCheckBox* cbPendentes;
  TCheckBox* cbImpressos;
  TCheckBox* cbCancelados;
  TDBLookupComboBox* DBLookupComboBox1;
  TcxDateEdit* edtDataInicial;
  TcxDateEdit* edtDataFinal;
  TSpeedButton* B_Filtrar;
  TSpeedButton* B_Veldano;
  TSpeedButton* B_Miravelo;
  TSpeedButton* B_Sair;

 private:
  std::unique_ptr<TDatabase> m_database;
};
