#pragma once

#include <QPointer>

#include <memory>

#include "core/C_Print_Form5.h"
#include "core/NumEdit.h"
#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "report/DbPipeline.h"
#include "report/Report.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/DateEdit.h"
#include "vcl/StdCtrls.h"

// VEN111: invoiced against received per sales team, agent, commission rate and price table,
// for a company and an invoicing period, optionally one agent and a list of teams.
class TF_RComissoesFaturamentoLiquidacao : public TF_Print_Form5 {
 public:
  explicit TF_RComissoesFaturamentoLiquidacao(QWidget* AOwner);
  ~TF_RComissoesFaturamentoLiquidacao() override;
  QString ClassName() const override {
    return QStringLiteral("TF_RComissoesFaturamentoLiquidacao");
  }

  TLabel* lblEmpresa;
  TDBLookupComboBox* cmbEmpresa;
  TLabel* lblEquipe;
  TMemo* mmEquipe;
  TSpeedButton* SpeedButton1;
  TLabel* lnlEquipeVenda;
  TLabel* lblAgente;
  TNumEdit* edtRep;
  TSpeedButton* B_Agente;
  TLabel* lblRep;
  TLabel* lblDataFaturamento;
  TcxDateEdit* edtDataFatIni;
  TcxDateEdit* edtDataFatFim;

  TQuery* Q_Empresa;
  TDataSource* DS_Empresa;
  TQuery* Q_Relatorio;
  TDataSource* ds_Relatorio;
  TQuery* QResumo;
  TDataSource* DsResumo;
  std::unique_ptr<TppBDEPipeline> ppBDERelatorio;
  std::unique_ptr<TppBDEPipeline> ppBDEPipelineResumo;
  std::unique_ptr<TppReport> ppRelatorio;

  QString v_equipes_cabecalho;

  void FormShow(TObject* Sender) override;
  void SpeedButton1Click(TObject* Sender);
  void mmEquipeExit(TObject* Sender);
  void mmEquipeKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void B_AgenteClick(TObject* Sender);
  void edtRepExit(TObject* Sender);
  void edtRepKeyDown(TObject* Sender, int& Key, TShiftState Shift);
  void B_VisualizaClick(TObject* Sender) override;

  // Band events of ppRelatorio.
  void ppHeaderBand1BeforePrint();
  void ppDetailBand1BeforePrint();
  void ppSummaryBand2BeforePrint();

 private:
  void MontaFiltroEquipes();
  void MontaRelatorio();

  // The company of the figures being printed: its code and its list text "(NN) name".
  double m_empresaRelatorio = 0;
  QString m_nomeEmpresaRelatorio;
};

extern QPointer<TF_RComissoesFaturamentoLiquidacao> F_RComissoesFaturamentoLiquidacao;

// The overall rate of the summary as the report shows it: commission over received, in percent,
// two places rounded half away from zero; "0,00" when nothing was received.
QString TaxaGeral(double comissao, double recebido);
