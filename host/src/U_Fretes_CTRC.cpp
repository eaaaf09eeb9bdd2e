#include "U_Fretes_CTRC.h"

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/DateEdit.h"
#include "vcl/StdCtrls.h"

namespace {
QVariant toQVariant(const TField& f) {
  if (f.IsNull()) return {};
  switch (f.DataType()) {
    case ftDate:
    case ftDateTime:
      // The list shows the issue date without its time, as text.
      return f.AsDateTime().ToQDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
      return QVariant(qlonglong(f.AsLargeInt()));
    case ftFloat:
    case ftCurrency:
    case ftBCD:
      return f.AsFloat();
    default:
      return f.AsString();
  }
}
}  // namespace

TF_Fretes_CTRC_Host::TF_Fretes_CTRC_Host(QWidget* owner, void* connectionHandle,
                                         std::function<void(const QString&, TF_Fretes_CTRC*)> print)
    : TForm(owner), m_database(std::make_unique<TDatabase>()) {
  setObjectName(QStringLiteral("F_Fretes_CTRC"));
  SetCaption(QStringLiteral("Fretes CTRC"));
  SetClientSize(760, 420);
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
  Q_Fretes->SQL().Add(
      QStringLiteral("select f.* from zelta_fis.frete_ctrc f where f.codigo_empresa = :Empresa and "
                     "trunc(f.data_emissao) between :Data_Inicial and :Data_Final and "
                     "f.situacao in (:Pendentes, :Impressos, :Cancelados) order by f.numero_ctrc"));
  DS_Fretes = new TDataSource(this);
  DS_Fretes->SetDataSet(Q_Fretes);
  Q_PropriedadeRural = new TQuery(this);
  Q_PropriedadeRural->setObjectName(QStringLiteral("Q_PropriedadeRural"));
  Q_PropriedadeRural->SetDatabase(m_database.get());
  Q_PropriedadeRural->SQL().Add(QStringLiteral(
      "select propriedade, cidade, uf, cpf, inscricao from zelta_fin.propriedade_rural "
      "where id_propriedade = :PROPRIEDADE"));

  auto* lblEmpresa = new TLabel(this, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
  lblEmpresa->SetBounds(10, 12, 60, 17);
  DBLookupComboBox1 = new TDBLookupComboBox(this, QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->SetBounds(70, 10, 300, 21);
  DBLookupComboBox1->SetListSource(DS_Empresa);
  DBLookupComboBox1->SetKeyField(QStringLiteral("CODIGO_EMPRESA"));
  DBLookupComboBox1->SetListField(QStringLiteral("RAZAO_SOCIAL"));
  auto* lblPeriodo = new TLabel(this, QStringLiteral("lblPeriodo"), QStringLiteral("Emissão"));
  lblPeriodo->SetBounds(10, 40, 60, 17);
  edtDataInicial = new TcxDateEdit(this, QStringLiteral("edtDataInicial"));
  edtDataInicial->SetBounds(70, 38, 100, 21);
  edtDataFinal = new TcxDateEdit(this, QStringLiteral("edtDataFinal"));
  edtDataFinal->SetBounds(180, 38, 100, 21);
  cbPendentes = new TCheckBox(this, QStringLiteral("cbPendentes"), QStringLiteral("Pendentes"));
  cbPendentes->SetBounds(390, 10, 100, 21);
  cbImpressos = new TCheckBox(this, QStringLiteral("cbImpressos"), QStringLiteral("Impressos"));
  cbImpressos->SetBounds(390, 30, 100, 21);
  cbCancelados = new TCheckBox(this, QStringLiteral("cbCancelados"), QStringLiteral("Cancelados"));
  cbCancelados->SetBounds(390, 50, 100, 21);
  B_Filtrar = new TSpeedButton(this, QStringLiteral("B_Filtrar"), QStringLiteral("&Filtrar"));
  B_Filtrar->SetBounds(500, 10, 80, 26);
  B_Veldano =
      new TSpeedButton(this, QStringLiteral("B_Veldano"), QStringLiteral("Imprime &Veldano"));
  B_Veldano->SetBounds(500, 40, 120, 26);
  B_Miravelo =
      new TSpeedButton(this, QStringLiteral("B_Miravelo"), QStringLiteral("Imprime &Miravelo"));
  B_Miravelo->SetBounds(625, 40, 125, 26);
  B_Sair = new TSpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
  B_Sair->SetBounds(625, 10, 80, 26);
  DBGrid1 = new TDBGrid(this, QStringLiteral("DBGrid1"));
  DBGrid1->SetBounds(10, 80, 740, 330);
  DBGrid1->SetMultiSelect(true);
  DBGrid1->SetReadOnly(true);
  DBGrid1->AddColumn(QStringLiteral("NUMERO_CTRC"), QStringLiteral("CTRC"), 70);
  DBGrid1->AddColumn(QStringLiteral("DATA_EMISSAO"), QStringLiteral("Emissão"), 130);
  DBGrid1->AddColumn(QStringLiteral("SITUACAO"), QStringLiteral("Sit."), 40);
  DBGrid1->AddColumn(QStringLiteral("NOME_REMETENTE"), QStringLiteral("Remetente"), 230);
  DBGrid1->AddColumn(QStringLiteral("NOME_DESTINATARIO"), QStringLiteral("Destinatário"), 230);
  DBGrid1->SetDataSource(DS_Fretes);

  B_Filtrar->OnClick = [this](TObject*) { ReabreListaFretes(); };
  B_Veldano->OnClick = [this, print](TObject*) {
    print(QStringLiteral("ex_impressao_frete_ctrc_veldano"), this);
  };
  B_Miravelo->OnClick = [this, print](TObject*) {
    print(QStringLiteral("ex_Impressao_Frete_CTRC_Miravelo"), this);
  };
  B_Sair->OnClick = [this](TObject*) { Close(); };
  OnShow = [this](TObject*) {
    Q_Empresa->Open();
    if (!DBLookupComboBox1->KeyValue().IsNull() || Q_Empresa->IsEmpty()) return;
    DBLookupComboBox1->SetKeyValue(
        Q_Empresa->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsVariant());
    cbPendentes->SetChecked(true);
    edtDataInicial->SetDate(EncodeDate(2000, 1, 1));
    edtDataFinal->SetDate(Date());
    ReabreListaFretes();
  };
}

TF_Fretes_CTRC_Host::~TF_Fretes_CTRC_Host() {
  Q_Fretes->Close();
  Q_PropriedadeRural->Close();
  Q_Empresa->Close();
}

int TF_Fretes_CTRC_Host::SelectedCount() const {
  return DBGrid1->SelectedRows().Count();
}

void TF_Fretes_CTRC_Host::GotoSelected(int index) {
  Q_Fretes->GotoBookmark(DBGrid1->SelectedRows()[index]);
}

QVariant TF_Fretes_CTRC_Host::FieldValue(const QString& fieldName) const {
  return toQVariant(Q_Fretes->FieldByName(fieldName));
}

QVariantMap TF_Fretes_CTRC_Host::PropriedadeRural(const QVariant& propriedade) {
  Q_PropriedadeRural->Close();
  Q_PropriedadeRural->ParamByName(QStringLiteral("PROPRIEDADE"))
      .SetAsFloat(propriedade.isValid() ? propriedade.toDouble() : 0);
  Q_PropriedadeRural->Open();
  QVariantMap row;
  if (!Q_PropriedadeRural->IsEmpty())
    for (int i = 0; i < Q_PropriedadeRural->FieldCount(); ++i) {
      const TField& f = Q_PropriedadeRural->Fields()[i];
      row.insert(f.FieldName(), toQVariant(f));
    }
  return row;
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
