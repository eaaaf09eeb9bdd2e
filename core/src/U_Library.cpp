#include "core/U_Library.h"

#include <QApplication>

#include <cmath>
#include <memory>

#include "core/C_PesquisaGlobal.h"
#include "core/C_PesquisaGlobal2.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/C_PesquisaGlobal5Report.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Erro.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "core/U_ZELTA.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "vcl/Dialogs.h"

QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
QPointer<TF_Erro> F_Erro;
QPointer<TDataModule_Library> DataModule_Library;
QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace {

TEstadoBiblioteca g_estado = TEstadoBiblioteca::SemAplicacao;

template <class T>
void cria(QPointer<T>& referencia) {
  T* objeto = nullptr;
  Application->CreateForm(objeto);
  referencia = objeto;
}

template <class T>
void libera(QPointer<T>& referencia) {
  T* objeto = referencia.data();
  referencia = nullptr;
  delete objeto;
}

bool global(const QObject* o) {
  return o == F_PesquisaGlobal.data() || o == F_PesquisaGlobal2.data() ||
         o == F_PesquisaGlobal5.data() || o == F_PesquisaGlobal5Report.data() || o == F_Erro.data();
}

// Server clock has whole seconds; the local one is read the same way.
TDateTime segundosInteiros(TDateTime t) {
  return TDateTime(std::floor(t.Value() * SecsPerDay + 1e-6) / SecsPerDay);
}

}  // namespace

TEstadoBiblioteca EstadoBiblioteca() {
  return g_estado;
}

void InicializaBiblioteca() {
  if (!QApplication::instance()) {
    qWarning("Norvex: loaded without a QApplication; nothing was created");
    g_estado = TEstadoBiblioteca::SemAplicacao;
    return;
  }
  cria(F_PesquisaGlobal);
  cria(F_PesquisaGlobal2);
  cria(F_PesquisaGlobal5);
  cria(F_PesquisaGlobal5Report);
  cria(F_Erro);
  cria(DataModule_Library);
  FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
  g_estado = TEstadoBiblioteca::Carregada;
}

void SincronizaBanco(zdb::Handle handle) {
  // A library the host closed may stay mapped (thread-local destructors keep it in memory),
  // so a load after LibExit finds it released: it starts again as a fresh load would.
  if (g_estado == TEstadoBiblioteca::Liberada) InicializaBiblioteca();
  if (g_estado == TEstadoBiblioteca::SemAplicacao || !DataModule_Library)
    throw Exception(QStringLiteral("A biblioteca não está carregada."));
  TDataModule_Library& dm = *DataModule_Library;
  TDatabase& db = *dm.Database1;
  g_estado = TEstadoBiblioteca::FalhaDBSync;
  dm.SetSelfLoginBlocked(true);
  try {
    Application->CreateHandle();
    Application->OnException = [](TObject* Sender, const Exception& E) {
      if (F_Erro)
        F_Erro->Translate(Sender, E);
      else
        Application->ShowException(E);
    };
    db.CloseDataSets();
    db.Close();
    db.SetHandle(handle);
    const QString parametros = LeParametrosSessao();
    db.SetHandle(nullptr);
    db.SetParamsText(parametros);
    db.SetHandle(handle);
    int idioma = 1;
    if (!TryStrToInt(db.Params().Values(QStringLiteral("LANGUAGE")), idioma)) idioma = 1;
    dm.siLangDispatcher_Main->SetActiveLanguage(idioma);
  } catch (...) {
    // Never left on the host's connection half-way: the library stays unusable until a
    // DBSync succeeds.
    try {
      db.SetHandle(nullptr);
    } catch (...) {
    }
    throw;
  }
  dm.SetSelfLoginBlocked(false);
  g_estado = TEstadoBiblioteca::Sincronizada;
}

void VerificaBibliotecaPronta() {
  switch (g_estado) {
    case TEstadoBiblioteca::Sincronizada:
      return;
    case TEstadoBiblioteca::Carregada:
      throw Exception(
          QStringLiteral("A conexão com o banco de dados ainda não foi recebida do ERP."));
    case TEstadoBiblioteca::FalhaDBSync:
      throw Exception(
          QStringLiteral("Não foi possível receber a conexão com o banco de dados do ERP."));
    case TEstadoBiblioteca::Liberada:
      throw Exception(
          QStringLiteral("A biblioteca já foi finalizada pelo ERP; abra-a de novo pelo menu."));
    case TEstadoBiblioteca::SemAplicacao:
      throw Exception(QStringLiteral("A biblioteca não está carregada."));
  }
}

bool RelogiosConferem(TDateTime servidor, TDateTime local) {
  const auto ms = [](TDateTime t) { return std::llround(t.Value() * MSecsPerDay); };
  const long long limite = std::llround(0.125 * MSecsPerDay);
  const long long diferenca = ms(servidor) - ms(local);
  return diferenca <= limite && -diferenca <= limite;
}

void ExibeFormulario(TForm* form, bool modal) {
  // Local clock read on both sides of the server's, so a second that ticks over between the
  // two reads cannot tip a difference of exactly 0.125 day over the limit.
  TDateTime servidor;
  TDateTime local;
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    const TDateTime antes = segundosInteiros(Now());
    servidor = DataHoraServidor();
    local = segundosInteiros(Now());
    if (local == antes) break;
  }
  if (!modal) {
    form->Show();
    return;
  }
  std::unique_ptr<TForm> liberar(form);
  if (!RelogiosConferem(servidor, local))
    MessageDlg(QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
               mtWarning, {mbOK});
  else
    form->ShowModal();
}

void FinalizaBiblioteca(bool liberaPesquisaReport) {
  if (g_estado == TEstadoBiblioteca::SemAplicacao) return;
  if (DataModule_Library) {
    // Modeless forms must not outlive the data module their queries run on.
    DataModule_Library->Database1->CloseDataSets();
    QList<QPointer<TForm>> abertos;
    for (TForm* form : Application->Forms())
      abertos << form;
    // A form frees the forms it owns, so each is looked at only while it still exists.
    for (const QPointer<TForm>& form : abertos)
      if (form && !global(form) && form->parent() == Application->Owner()) delete form.data();
  }
  libera(F_PesquisaGlobal);
  libera(F_PesquisaGlobal2);
  libera(F_PesquisaGlobal5);
  if (liberaPesquisaReport) libera(F_PesquisaGlobal5Report);
  // The handler must not outlive the dialog it calls.
  Application->OnException = nullptr;
  libera(F_Erro);
  libera(DataModule_Library);
  g_estado = TEstadoBiblioteca::Liberada;
}

void DescarregaBiblioteca() {
  if (QApplication::instance()) Application->FreeOwnedForms();
}
