// A tiny plug-in for the host's end-to-end tests: the exports and life cycle of a real one
// (DBSync, one form entry point with the modal flag, LibExit) around one small form.
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TQuery.h"
#include "hostapi/PluginExports.h"
#include "vcl/Application.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Guard.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "zdb/Connection.h"

// The host calls this one by --entry, as a form entry point.
HOSTAPI_EXPORT hostapi::FormEntryFn Ex_Teste;

namespace {

QStringList g_params;
bool g_connected = false;
TDatabase* Database1 = nullptr;

// A modal form of the plug-in's own, as a filter dialog is.
class TF_Modal : public TForm {
 public:
  explicit TF_Modal(QWidget* owner) : TForm(owner) {
    setObjectName("F_Modal");
    SetCaption("Modal");
    SetClientSize(200, 80);
  }
};

class TF_Teste : public TForm {
 public:
  explicit TF_Teste(QWidget* owner) : TForm(owner) {
    setObjectName("F_Teste");
    SetCaption("Teste");
    SetClientSize(320, 300);
    KeyPreview = true;
    lblSessao = new TLabel(this, "lblSessao", sessionText());
    lblSessao->SetBounds(10, 10, 300, 17);
    edtNome = new TEdit(this, "edtNome");
    edtNome->SetBounds(10, 35, 150, 21);
    edtNome->SetMaxLength(10);
    B_Ola = new TSpeedButton(this, "B_Ola", "&Olá");
    B_Ola->SetBounds(10, 70, 70, 26);
    B_Falha = new TSpeedButton(this, "B_Falha", "&Falha");
    B_Falha->SetBounds(85, 70, 70, 26);
    B_Sair = new TSpeedButton(this, "B_Sair", "&Sair");
    B_Sair->SetBounds(160, 70, 70, 26);
    PopupMenu1 = new TPopupMenu(this, "PopupMenu1");
    PopupMenu1->Add("Sair1", "&Sair", ShortCut(VK_ESCAPE))->OnClick = [this](TObject*) {
      B_Sair->Click();
    };
    SetPopupMenu(PopupMenu1);
    Q_Equipes = new TQuery(this);
    Q_Equipes->setObjectName("Q_Equipes");
    Q_Equipes->SetDatabaseName("Data_Base");
    Q_Equipes->SQL().Add(
        "select 1 CODIGO, 'NORTE' NOME from dual union all select 2, 'SUL' from dual "
        "union all select 3, 'LESTE' from dual");
    DS_Equipes = new TDataSource(this);
    DS_Equipes->SetDataSet(Q_Equipes);
    DBGrid1 = new TDBGrid(this, "DBGrid1");
    DBGrid1->SetBounds(10, 105, 300, 100);
    DBGrid1->SetMultiSelect(true);
    DBGrid1->SetDataSource(DS_Equipes);
    DBGrid1->OnDblClick = [this](TObject*) {
      QStringList codes;
      for (int i = 0; i < DBGrid1->SelectedRows().Count(); ++i) {
        Q_Equipes->GotoBookmark(DBGrid1->SelectedRows()[i]);
        codes << Q_Equipes->FieldByName("CODIGO").AsString();
      }
      lblSelecao->SetCaption(
          QString("%1 selecionadas: %2").arg(codes.size()).arg(codes.join(", ")));
    };
    edtAtual = new TDBEdit(this, "edtAtual");
    edtAtual->SetBounds(10, 210, 150, 21);
    edtAtual->SetDataSource(DS_Equipes);
    edtAtual->SetDataField("NOME");
    lblSelecao = new TLabel(this, "lblSelecao", "");
    lblSelecao->SetBounds(10, 240, 300, 17);
    // An editable record: what its bound edit shows must be what the field holds.
    Q_Registro = new TQuery(this);
    Q_Registro->setObjectName("Q_Registro");
    Q_Registro->SetDatabaseName("Data_Base");
    Q_Registro->SetCachedUpdates(true);
    Q_Registro->SQL().Add("select 'NORTE' NOME from dual");
    DS_Registro = new TDataSource(this);
    DS_Registro->SetDataSet(Q_Registro);
    edtRegistro = new TDBEdit(this, "edtRegistro");
    edtRegistro->SetBounds(10, 265, 150, 21);
    edtRegistro->SetDataSource(DS_Registro);
    edtRegistro->SetDataField("NOME");
    B_Campo = new TSpeedButton(this, "B_Campo", "&Campo");
    B_Campo->SetBounds(165, 263, 70, 26);
    B_Campo->OnClick = [this](TObject*) {
      MessageDlg("NOME=" + Q_Registro->FieldByName("NOME").AsString(), mtInformation, {mbOK});
    };
    // A button that B_Enable enables a moment later, as a query ending would.
    B_Later = new TSpeedButton(this, "B_Later", "&Later");
    B_Later->SetBounds(240, 263, 70, 26);
    B_Later->SetEnabled(false);
    B_Later->OnClick = [](TObject*) { MessageDlg("Enabled later", mtInformation, {mbOK}); };
    B_Enable = new TSpeedButton(this, "B_Enable", "&Enable");
    B_Enable->SetBounds(235, 70, 70, 26);
    B_Enable->OnClick = [this](TObject*) {
      QTimer::singleShot(300, this, [this] { B_Later->SetEnabled(true); });
    };
    // Its modal form, and then more work before the handler returns (a list refreshed after
    // its filter closed, say): the events run on meanwhile.
    B_Modal = new TSpeedButton(this, "B_Modal", "&Modal");
    B_Modal->SetBounds(165, 33, 70, 26);
    B_Modal->OnClick = [this](TObject*) {
      auto* modal = new TF_Modal(this);
      modal->ShowModal();
      vcl::Free(modal);
      QEventLoop depois;
      QTimer::singleShot(300, &depois, &QEventLoop::quit);
      depois.exec();
    };
    OnShow = [this](TObject*) {
      Q_Equipes->Open();
      Q_Registro->Open();
    };
    B_Ola->OnClick = [this](TObject*) {
      MessageDlg("Olá, " + edtNome->Text() + "!", mtInformation, {mbOK});
    };
    B_Falha->OnClick = [](TObject*) { throw Exception("Falha de teste"); };
    B_Sair->OnClick = [this](TObject*) { Close(); };
    OnCloseQuery = [](TObject*, bool& canClose) {
      canClose = MessageDlg("Deseja sair?", mtConfirmation, {mbYes, mbNo}) == mrYes;
    };
  }

  static QString sessionText() {
    QString language;
    for (const QString& p : g_params)
      if (p.startsWith("LANGUAGE=")) language = p.mid(9);
    return QString("%1, %2 parâmetros, LANGUAGE=%3")
        .arg(g_connected ? "conectado" : "sem conexão")
        .arg(g_params.size())
        .arg(language);
  }

  TLabel* lblSessao;
  TEdit* edtNome;
  TSpeedButton* B_Ola;
  TSpeedButton* B_Falha;
  TSpeedButton* B_Sair;
  TPopupMenu* PopupMenu1;
  TQuery* Q_Equipes;
  TDataSource* DS_Equipes;
  TDBGrid* DBGrid1;
  TDBEdit* edtAtual;
  TLabel* lblSelecao;
  TQuery* Q_Registro;
  TDataSource* DS_Registro;
  TDBEdit* edtRegistro;
  TSpeedButton* B_Campo;
  TSpeedButton* B_Later;
  TSpeedButton* B_Enable;
  TSpeedButton* B_Modal;
};

TF_Teste* F_Teste = nullptr;

}  // namespace

HOSTAPI_EXPORT void DBSync(void*, void* handle, void*) {
  vcl::exportGuard([handle] {
    Application->CreateHandle();
    Application->OnException = [](TObject*, const Exception& e) {
      MessageDlg("Erro: " + e.Message, mtError, {mbOK});
    };
    zdb::Connection* conn = zdb::Connection::fromHandle(handle);
    if (!conn) throw Exception("DBSync: handle inválido");
    // The host commits its session rows first: a failed DBSync's box must hold no lock.
    if (conn->inTransaction()) throw Exception("DBSync: a conexão chegou numa transação aberta");
    g_connected = true;
    if (!Database1) {
      Database1 = new TDatabase(Application->Owner());
      Database1->SetDatabaseName("Data_Base");
    }
    Database1->SetHandle(handle);
    g_params.clear();
    zdb::Statement st = conn->prepare(
        "select name, c_value from zelta.zelta_session where name like '*BDE*%' order by n_value");
    while (st.step())
      g_params << st.asText(0).mid(5) + "=" + st.asText(1);
    conn->execute("delete from zelta.zelta_session where name like '*BDE*%'");
  });
}

HOSTAPI_EXPORT void Ex_Teste(void*, uint8_t modal) {
  vcl::exportGuard([modal] {
    TF_Teste* form = nullptr;
    Application->CreateForm(form);
    if (modal != 0) {
      form->ShowModal();
      vcl::Free(form);
    } else {
      F_Teste = form;
      form->Show();
    }
  });
}

HOSTAPI_EXPORT void LibExit() {
  vcl::exportGuard([] {
    Application->OnException = nullptr;
    g_connected = false;
    delete Database1;
    Database1 = nullptr;
  });
}
