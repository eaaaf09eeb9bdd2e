#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/U_Library.h"
#include "reports/U_RComissoesFaturamentoLiquidacao.h"
#include "vcl/DialogRecorder.h"
#include "vcl/Guard.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

// The library synchronised on the commission fixture (user ANA, current company 1) and the
// VEN111 form shown modeless, dialogs recorded.
class CommissionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InicializaBiblioteca();
    host = zdb::erp::openFixture({"companies", "teams", "commission", "received"}, "ANA");
    host->execute(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(1); END;"));
    SincronizaBanco(host->handle());
    TF_RComissoesFaturamentoLiquidacao* f = nullptr;
    Application->CreateForm(f);
    form = f;
    form->Show();
    form->edtDataFatIni->SetText(QStringLiteral("01/03/2026"));
    form->edtDataFatFim->SetText(QStringLiteral("31/03/2026"));
  }
  void TearDown() override {
    if (form) {
      form->BeforeDestruction();
      delete form;
    }
    FinalizaBiblioteca();
  }
  int enviados(const QString& part) const {
    int n = 0;
    for (const QString& s : host->statementLog())
      n += s.contains(part, Qt::CaseInsensitive);
    return n;
  }
  // Rows under key 10 holding `texto` as text only.
  int equipesGravadas(const QString& texto) {
    return host
        ->scalar(QStringLiteral("select count(*) from zelta.clausula_in where chave = 10 and "
                                "caracter = :t and numero is null and data is null"),
                 {{QStringLiteral("t"), texto}})
        .toInt();
  }
  int chave10() {
    return host->scalar(QStringLiteral("select count(*) from zelta.clausula_in where chave = 10"))
        .toInt();
  }
  // "&Imprime" answered with a PDF file; the pages stay laid out for the test.
  void imprime(const QString& arquivo) {
    dialogs.answerPrintToFile(arquivo);
    vcl::guarded(form->B_Imprime, [&] { form->B_Imprime->Click(); });
  }
  QString ultimaMensagem() const {
    for (auto it = dialogs.asked().rbegin(); it != dialogs.asked().rend(); ++it)
      if (it->kind == vcl::DialogRequest::Message) return it->text;
    return {};
  }

  std::unique_ptr<zdb::Connection> host;
  TF_RComissoesFaturamentoLiquidacao* form = nullptr;
  vcl::ScopedDialogRecorder dialogs;
};
