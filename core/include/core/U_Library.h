#pragma once

#include <QPointer>

#include "rtl/DateTime.h"
#include "zdb/Connection.h"

class TForm;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
class TF_Erro;
class TF_ProcessarContabilizacaoInconsistencia;
class TDataModule_Library;

// Library-wide objects, created at load in this order, owned by the application object.
extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
extern QPointer<TF_Erro> F_Erro;
extern QPointer<TDataModule_Library> DataModule_Library;
extern QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

// Where the library stands in its life cycle.
enum class TEstadoBiblioteca {
  SemAplicacao,  // loaded in a process without a QApplication: nothing was created
  Carregada,     // start-up done, not yet synchronised
  Sincronizada,  // Database1 on the host's connection
  FalhaDBSync,   // the last DBSync failed: no entry point runs
  Liberada,      // LibExit ran
};
TEstadoBiblioteca EstadoBiblioteca();

// The library's main block: creates the look-up dialogs, the error dialog and the data
// module, then sets the short date format. Needs the host's QApplication.
void InicializaBiblioteca();

// DBSync's nine steps on the host's handle. A failure leaves Database1 closed and unable to
// log in by itself, marks the library unusable for entry points, and propagates.
void SincronizaBanco(zdb::Handle handle);

// LibExit: frees the library-wide objects in creation order (the report look-up only when
// asked); modeless forms still open are closed first, since they use the data module. Safe to
// call twice.
void FinalizaBiblioteca(bool liberaPesquisaReport = true);

// The unload block: frees what the application object still owns while Qt is there.
void DescarregaBiblioteca();

// Raises when the library cannot run an entry point (not synchronised, released).
void VerificaBibliotecaPronta();

// Shows a form created and owned by the application object: modal after the server-clock
// check (the form is freed afterwards), or modeless (left open).
void ExibeFormulario(TForm* form, bool modal);

// The clock check on whole seconds: true when server and local differ by at most 0.125 day.
bool RelogiosConferem(TDateTime servidor, TDateTime local);
