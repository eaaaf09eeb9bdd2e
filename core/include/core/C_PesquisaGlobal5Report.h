#pragma once

#include <memory>

#include "core/C_PesquisaFiltro.h"
#include "rtl/StringList.h"

// What a caller hands the multi-select look-up; reset to these defaults after every use.
struct TParametrosPesquisa {
  QString Sql;
  Variant ResultField = 1;
  Variant DefaultField = 2;
  Variant DefaultOperator = 3;
  QString nomeCampoAtivo;
  pgStyle Style = pgWordSearch;
  bool utilizaMultiplasSelecao = false;
};

// Look-up dialog for report filters: one row, or any number of ticked rows (first result
// column SEL), optionally restricted to active or inactive rows by an active-flag column.
class TF_PesquisaGlobal5Report : public TF_PesquisaFiltro {
 public:
  explicit TF_PesquisaGlobal5Report(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_PesquisaGlobal5Report"); }

  TParametrosPesquisa parametrosPesquisa;

  TSpeedButton* B_Localiza;
  TPanel* pnlAtivo;
  TCheckBox* chkAtivos;
  TCheckBox* chkInativos;
  TPanel* pnlMultiplasSelecao;
  TSpeedButton* btnSelecionarTodos;
  TSpeedButton* btnDesmarcarTodos;
  TSpeedButton* btnInverterSelecao;

  // A new list of the chosen values that the caller owns; none when cancelled or failed.
  std::unique_ptr<TStringList> Open();

  void MontaConsulta();
  void RestauraParametros();
  void Pesquisa() override;
  void FormShow(TObject* Sender);
  void MarcaTodos(int modo);  // 1 tick, 0 untick, -1 invert
  void DBGrid1DblClick(TObject* Sender);
  void AjustaColunas() override;

 private:
  TField* CampoSel() const;
  TField* CampoAtivo() const;
  void LeValores(TStringList& lista);

  bool m_restaurandoMarcas = false;
  bool m_larguraAutomatica = true;
};
