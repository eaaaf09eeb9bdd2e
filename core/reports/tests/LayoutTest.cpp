// Every window of the first plug-in a user reaches, at its design size, checked as a person sees
// it (testsupport/LayoutCheck.h); the host's windows and the second plug-in's have tables of
// their own beside their code.
#include <gtest/gtest.h>

#include <functional>

#include "ComissoesFixture.h"
#include "core/C_Consult_Form5.h"
#include "core/C_PesquisaGlobal.h"
#include "core/C_PesquisaGlobal2.h"
#include "core/C_PesquisaGlobal5.h"
#include "core/C_PesquisaGlobal5Report.h"
#include "core/C_Print_Form5.h"
#include "core/U_Erro.h"
#include "core/U_Preview.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "core/U_RelatorioExportar.h"
#include "testsupport/LayoutCheck.h"
#include "vcl/Dialogs.h"

namespace {

using testsupport::RegrasDeLayout;

constexpr const char* kAgentes =
    "select codigo_representante, razao_social, fone from zelta_fin.representante";

// What a window is opened from: the VEN111 form shown and the host's connection.
struct Contexto {
  TF_RComissoesFaturamentoLiquidacao* form;
  zdb::Connection& host;
};

// One window: the object name it shows under, how a user gets there, and its table.
struct Janela {
  const char* nome;
  std::function<void(Contexto&)> abre;
  RegrasDeLayout regras = {};
  // Captions the screen must show, read back by OCR where geometry alone can mislead.
  QStringList legiveis = {};
};

template <class T>
void mostra(Contexto&) {
  T* f = nullptr;
  Application->CreateForm(f);
  f->Show();
}

void clica(TSpeedButton* b) {
  vcl::guarded(b, [b] { b->Click(); });
}

// The dialogs service's own windows, as the host shows them.
void pergunta(vcl::DialogRequest r) {
  vcl::builtInDialogs().ask(r);
}

const Janela kJanelas[] = {
    {"F_RComissoesFaturamentoLiquidacao", [](Contexto&) {}},
    {"F_PesquisaGlobal5", [](Contexto& c) { clica(c.form->SpeedButton1); }},
    {"F_PesquisaGlobal5", [](Contexto& c) { clica(c.form->B_Agente); }},
    {"F_Preview", [](Contexto& c) { clica(c.form->B_Visualiza); }},
    {"F_PesquisaGlobal",
     [](Contexto&) {
       F_PesquisaGlobal->Query->SQL().Clear();
       F_PesquisaGlobal->Query->SQL().Add(QString::fromLatin1(kAgentes) +
                                          QStringLiteral(" where razao_social like "
                                                         ":WordSearch"));
       F_PesquisaGlobal->WordSearch = true;
       F_PesquisaGlobal->ResultField = 1;
       F_PesquisaGlobal->Open();
     }},
    {"F_PesquisaGlobal2",
     [](Contexto&) {
       F_PesquisaGlobal2->Open(QString::fromLatin1(kAgentes), 1, 2, 1, pgWordSearch);
     }},
    {"F_PesquisaGlobal5",
     [](Contexto&) {
       F_PesquisaGlobal5->Open(QString::fromLatin1(kAgentes), 1, 2, 3, pgWordSearch, {});
     }},
    {"F_PesquisaGlobal5Report",
     [](Contexto&) {
       TParametrosPesquisa& p = F_PesquisaGlobal5Report->parametrosPesquisa;
       p.Sql = QStringLiteral(
           "select 0 sel, codigo_representante, razao_social, 1 ativo from "
           "zelta_fin.representante");
       p.utilizaMultiplasSelecao = true;
       F_PesquisaGlobal5Report->Open();
     }},
    {"F_Erro",
     [](Contexto&) {
       F_Erro->Translate(nullptr, Exception(QStringLiteral("ORA-01476: divisor is equal to zero")));
     },
     // The dialog's picture fills it: the text, icon and button stand on it.
     {.sobreposicoes = {{"Image1", "Image2", "background"},
                        {"Image1", "Memo1", "background"},
                        {"Image1", "SpeedButton1", "background"}},
      .colunas = {}},
     {"Mensagem", "OK"}},
    {"F_ProcessarContabilizacaoInconsistencia",
     [](Contexto& c) {
       c.host.execute(QStringLiteral(
           "insert into zelta_fis.inconsistencia_contabilizacao values (1, '2026-03-02 00:00:00', "
           "123456, 'NOTA FISCAL DE SAÍDA', '000123', 'Conta contábil não informada')"));
       mostra<TF_ProcessarContabilizacaoInconsistencia>(c);
     }},
    {"F_Consult_Form5", mostra<TF_Consult_Form5>},
    {"F_Print_Form5", mostra<TF_Print_Form5>},
    {"F_RelatorioExportar", mostra<TF_RelatorioExportar>},
    {"MessageDlg",
     [](Contexto&) {
       vcl::DialogRequest r;
       r.type = mtConfirmation;
       r.buttons = {mbYes, mbNo, mbCancel};
       r.text = QStringLiteral("Confirma a gravação do registro?");
       pergunta(r);
     }},
    {"InputBox",
     [](Contexto&) {
       vcl::DialogRequest r;
       r.kind = vcl::DialogRequest::Input;
       r.caption = QStringLiteral("Menor ou igual a");
       pergunta(r);
     }},
    {"PrintDialog",
     [](Contexto&) {
       vcl::DialogRequest r;
       r.kind = vcl::DialogRequest::Print;
       r.minPage = 1;
       r.maxPage = 3;
       pergunta(r);
     }},
};

class Layout : public Comissoes, public ::testing::WithParamInterface<Janela> {};

TEST_P(Layout, JanelaInteiraELegivel) {
  const Janela& j = GetParam();
  Contexto c{form, *host};
  const QStringList falhas = testsupport::ChecaJanela(
      QString::fromLatin1(j.nome), [&] { j.abre(c); }, j.regras, j.legiveis);
  EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PrimeiroPlugin, Layout, ::testing::ValuesIn(kJanelas),
                         [](const auto& info) {
                           return std::string(info.param.nome) + "_" + std::to_string(info.index);
                         });

}  // namespace
