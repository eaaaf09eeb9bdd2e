#include "U_Fretes_CTRC.h"

#include <QScopeGuard>

#include <algorithm>

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "textprint/RDprint.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/DateEdit.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Guard.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

TF_Fretes_CTRC_Host::TF_Fretes_CTRC_Host(QWidget* owner, void* connectionHandle,
                                         std::function<void(const QString&)> print)
    : TF_EntryGrid2(owner), m_database(std::make_unique<TDatabase>()) {
  setObjectName(QStringLiteral("F_Fretes_CTRC"));
  SetCaption(QStringLiteral("Fretes CTRC"));
  SetClientSize(760, 460);
  // The host's own "Data_Base", on its own connection.
  m_database->SetDatabaseName(QStringLiteral("Data_Base"));
  m_database->SetHandle(connectionHandle);

  Q_Empresa = new TQuery(this);
  Q_Empresa->SetDatabase(m_database.get());
  Q_Empresa->SQL().Add(QStringLiteral(
      "select codigo_empresa, razao_social from zelta_fis.empresa order by codigo_empresa"));
  DS_Empresa = new TDataSource(this);
  DS_Empresa->SetDataSet(Q_Empresa);
  Q_Fretes = new TQuery(this);
  Q_Fretes->setObjectName(QStringLiteral("Q_Fretes"));
  Q_Fretes->SetDatabase(m_database.get());
  Q_Fretes->SQL().Add(QString::fromLatin1(hostapi::kSqlListaFretes));
  DS_Fretes = new TDataSource(this);
  DS_Fretes->SetDataSet(Q_Fretes);
  Q_PropriedadeRural = new TQuery(this);
  Q_PropriedadeRural->setObjectName(QStringLiteral("Q_PropriedadeRural"));
  Q_PropriedadeRural->SetDatabase(m_database.get());
  Q_PropriedadeRural->SQL().Add(QString::fromLatin1(hostapi::kSqlPropriedadeRural));
  // The dot-matrix component: its preview is on unless the user turns it off, and printing
  // asks for the printer or a file.
  RDprint1 = new textprint::TRDprint(this);
  RDprint1->SetTitulo(QStringLiteral("Fretes CTRC"));

  // The filters in a strip under the base form's toolbar; the grid takes the rest of the
  // window and grows with it.
  pnlFiltros = new TPanel(this, QStringLiteral("pnlFiltros"));
  pnlFiltros->SetAlign(alTop);
  pnlFiltros->SetHeight(88);
  pnlFiltros->SetBevelOuter(bvNone);
  constexpr int top = 8;
  auto* lblEmpresa =
      new TLabel(pnlFiltros, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
  lblEmpresa->SetBounds(10, top + 2, 60, 17);
  DBLookupComboBox1 = new TDBLookupComboBox(pnlFiltros, QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->SetBounds(70, top, 300, 21);
  DBLookupComboBox1->SetListSource(DS_Empresa);
  DBLookupComboBox1->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
  DBLookupComboBox1->SetListField(QStringLiteral("RAZAO_SOCIAL"));
  auto* lblPeriodo =
      new TLabel(pnlFiltros, QStringLiteral("lblPeriodo"), QStringLiteral("Emissão"));
  lblPeriodo->SetBounds(10, top + 30, 60, 17);
  edtDataInicial = new TcxDateEdit(pnlFiltros, QStringLiteral("edtDataInicial"));
  edtDataInicial->SetBounds(70, top + 28, 100, 21);
  edtDataFinal = new TcxDateEdit(pnlFiltros, QStringLiteral("edtDataFinal"));
  edtDataFinal->SetBounds(180, top + 28, 100, 21);
  cbPendentes =
      new TCheckBox(pnlFiltros, QStringLiteral("cbPendentes"), QStringLiteral("Pendentes"));
  cbPendentes->SetBounds(390, top, 100, 20);
  cbImpressos =
      new TCheckBox(pnlFiltros, QStringLiteral("cbImpressos"), QStringLiteral("Impressos"));
  cbImpressos->SetBounds(390, top + 20, 100, 20);
  cbCancelados =
      new TCheckBox(pnlFiltros, QStringLiteral("cbCancelados"), QStringLiteral("Cancelados"));
  cbCancelados->SetBounds(390, top + 40, 100, 20);
  cbVisualizar = new TCheckBox(pnlFiltros, QStringLiteral("cbVisualizar"),
                               QStringLiteral("Visualizar antes de imprimir"));
  cbVisualizar->SetBounds(10, top + 52, 200, 21);
  cbVisualizar->SetChecked(true);
  B_Filtrar = new TSpeedButton(pnlFiltros, QStringLiteral("B_Filtrar"), QStringLiteral("Fil&trar"));
  B_Filtrar->SetBounds(500, top, 80, 26);
  B_Veldano =
      new TSpeedButton(pnlFiltros, QStringLiteral("B_Veldano"), QStringLiteral("Imprime &Veldano"));
  B_Veldano->SetBounds(500, top + 32, 120, 26);
  B_Miravelo = new TSpeedButton(pnlFiltros, QStringLiteral("B_Miravelo"),
                                QStringLiteral("Imprime &Miravelo"));
  B_Miravelo->SetBounds(625, top + 32, 125, 26);
  DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetAlign(alClient);
  DBGrid1->SetMultiSelect(true);
  DBGrid1->SetReadOnly(true);
  DBGrid1->SetPopupMenu(PopupMenu1);
  DBGrid1->AddColumn(QStringLiteral("NUMERO_CTRC"), QStringLiteral("CTRC"), 70);
  DBGrid1->AddColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 90);
  DBGrid1->AddColumn(QStringLiteral("SITUACAO"), QStringLiteral("Sit."), 40);
  DBGrid1->AddColumn(QStringLiteral("NOME_REMETENTE"), QStringLiteral("Remetente"), 250);
  DBGrid1->AddColumn(QStringLiteral("NOME_DESTINATARIO"), QStringLiteral("Destinatário"), 250);
  DBGrid1->SetDataSource(DS_Fretes);
  // Sorted by a click on a column's title, as the other lists are.
  DBGrid1->OnTitleClick = [this](TColumn* Column) {
    vcl::guarded(this, [&] { OnCliqueTitulo(Column); });
  };
  realign(this);
  m_interface = std::make_unique<View>(*this);

  const auto printWith = [this, print](const QString& entry) {
    // The plug-in would open and close an empty job: the user is told what is missing instead.
    if (DBGrid1->SelectedRows().Count() == 0) {
      MessageDlg(QStringLiteral("Nenhum frete selecionado. Selecione na lista os fretes a "
                                "imprimir."),
                 mtInformation, {mbOK});
      return;
    }
    RDprint1->SetPreview(cbVisualizar->Checked());
    // The plug-in walks the selected bills: the grid stays where it is meanwhile and follows
    // the list once, when the plug-in has reopened it.
    Q_Fretes->DisableControls();
    const auto follow = qScopeGuard([this] { Q_Fretes->EnableControls(); });
    print(entry);
  };
  B_Filtrar->OnClick = [this](TObject*) {
    // A speed button takes no focus: a date still being typed is checked as leaving it would.
    if (!edtDataInicial->validateEntry(true) || !edtDataFinal->validateEntry(true)) return;
    // A period that ends before it starts lists nothing: the clerk is told, as VEN111 tells
    // it, and the list stays as it was.
    if (!edtDataInicial->IsEmpty() && !edtDataFinal->IsEmpty() &&
        edtDataFinal->Date() < edtDataInicial->Date()) {
      MessageDlg(QStringLiteral("Data Inicial da Emissão não pode ser maior que a final!"),
                 mtInformation, {mbOK});
      return;
    }
    ReabreListaFretes();
  };
  B_Veldano->OnClick = [printWith](TObject*) {
    printWith(QStringLiteral("ex_impressao_frete_ctrc_veldano"));
  };
  B_Miravelo->OnClick = [printWith](TObject*) {
    printWith(QStringLiteral("ex_Impressao_Frete_CTRC_Miravelo"));
  };
}

void TF_Fretes_CTRC_Host::FormCreate(TObject* Sender) {
  TF_EntryGrid2::FormCreate(Sender);
  MainTable = Q_Fretes;
  Q_Empresa->Open();
  // The session's current company, as the ERP set it at log-in; the first one without it.
  TQuery atual;
  atual.SetDatabase(m_database.get());
  atual.SQL().Add(QStringLiteral("select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual"));
  atual.Open();
  const Variant empresa = atual.FieldByName(QStringLiteral("EMPRESA")).AsVariant();
  atual.Close();
  if (empresa.IsNull() || !Q_Empresa->Locate(QStringLiteral("CODIGO_EMPRESA"), empresa))
    Q_Empresa->First();
  if (!Q_Empresa->IsEmpty())
    DBLookupComboBox1->SetKeyValue(
        Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant());
  // Looked up for every rural sender and receiver a print meets, and the list reopened after
  // every print: both prepared once.
  Q_PropriedadeRural->Prepare();
  Q_Fretes->Prepare();
  cbPendentes->SetChecked(true);
  edtDataInicial->SetDate(EncodeDate(2000, 1, 1));
  edtDataFinal->SetDate(Date());
  // The base form opens the list when it is shown; it opens with these filters.
  ReabreListaFretes();
}

void TF_Fretes_CTRC_Host::FormShow(TObject* Sender) {
  TF_EntryGrid2::FormShow(Sender);
  for (TSpeedButton* b : {B_Novo, B_Altera, B_Exclui, B_Print})
    b->SetEnabled(false);
  for (TMenuItem* m : {Novo1, Altera1, Exclui1, Imprime1})
    m->SetEnabled(false);
}

TF_Fretes_CTRC_Host::~TF_Fretes_CTRC_Host() {
  Q_Fretes->Close();
  Q_PropriedadeRural->Close();
  Q_Empresa->Close();
}

void TF_Fretes_CTRC_Host::ReabreListaFretes() {
  Q_Fretes->Close();
  Q_Fretes->ParamByName(QStringLiteral("Pendentes"))
      .SetAsString(cbPendentes->Checked() ? QStringLiteral("P") : QStringLiteral(" "));
  Q_Fretes->ParamByName(QStringLiteral("Impressos"))
      .SetAsString(cbImpressos->Checked() ? QStringLiteral("I") : QStringLiteral(" "));
  Q_Fretes->ParamByName(QStringLiteral("Cancelados"))
      .SetAsString(cbCancelados->Checked() ? QStringLiteral("C") : QStringLiteral(" "));
  const Variant empresa = DBLookupComboBox1->KeyValue();
  Q_Fretes->ParamByName(QStringLiteral("Empresa"))
      .SetAsFloat(empresa.IsNull() ? 0 : empresa.AsDouble());
  Q_Fretes->ParamByName(QStringLiteral("Data_Inicial")).SetAsDateTime(edtDataInicial->Date());
  Q_Fretes->ParamByName(QStringLiteral("Data_Final")).SetAsDateTime(edtDataFinal->Date());
  Q_Fretes->Open();
}
