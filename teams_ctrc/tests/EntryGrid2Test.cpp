#include "Biblioteca2.h"

#include "db/TUpdateSQL.h"
#include "rtl/Exceptions.h"
#include "teams_ctrc/C_FiltroGlobal.h"
#include "teams_ctrc/U_Equipe.h"

namespace {

class ListaEquipes : public Biblioteca2 {
 protected:
  void SetUp() override {
    Biblioteca2::SetUp();
    Application->CreateForm(lista);
  }
  void TearDown() override {
    delete lista;
    Biblioteca2::TearDown();
  }
  QString sql() const { return lista->Q_Equipe->SQL().Text(); }
  QStringList codigos() const {
    QStringList c;
    TQuery& q = *lista->Q_Equipe;
    for (q.First(); !q.Eof(); q.Next())
      c << q.FieldByName("CODIGO_EQUIPE_VENDA").AsString();
    q.First();
    return c;
  }
  TF_Equipe* lista = nullptr;
};

TEST_F(ListaEquipes, RightsFromTheServerAndFailClosed) {
  // Before the rights are read nothing may be changed.
  EXPECT_FALSE(lista->B_Novo->Enabled());
  EXPECT_FALSE(lista->B_Altera->Enabled());
  EXPECT_FALSE(lista->B_Exclui->Enabled());
  const struct {
    QVariant insert, update, remove;
    bool novo, exclui;
    const char* altera;
  } casos[] = {
      {QVariant(), QVariant(), QVariant(), true, true, "&Altera"},
      {2, 2, 2, true, true, "&Altera"},
      {0, 1, QVariant(), true, true, "&Visualiza"},
      {1, 1, 1, false, false, "&Visualiza"},
  };
  for (const auto& c : casos) {
    direito("NO_INSERT", c.insert);
    direito("NO_UPDATE", c.update);
    direito("NO_DELETE", c.remove);
    lista->FormShow(nullptr);
    EXPECT_EQ(lista->B_Novo->Enabled(), c.novo);
    EXPECT_EQ(lista->Novo1->Enabled(), c.novo);
    EXPECT_EQ(lista->B_Exclui->Enabled(), c.exclui);
    EXPECT_EQ(lista->Exclui1->Enabled(), c.exclui);
    EXPECT_TRUE(lista->B_Altera->Enabled()) << "read-only viewing stays possible";
    EXPECT_TRUE(lista->Altera1->Enabled());
    EXPECT_EQ(lista->B_Altera->Caption(), c.altera);
  }
  // The operation checks its right itself, not only the button.
  EXPECT_THROW(lista->B_NovoClick(nullptr), Exception);
  EXPECT_THROW(lista->B_ExcluiClick(nullptr), Exception);

  host->executeScript("DROP TABLE zelta.PKG_ZELTA_PARAMETRO");
  EXPECT_THROW(lista->FormShow(nullptr), EDatabaseError);
  EXPECT_FALSE(lista->B_Novo->Enabled());
  EXPECT_FALSE(lista->B_Altera->Enabled());
  EXPECT_FALSE(lista->B_Exclui->Enabled());
  EXPECT_FALSE(lista->Direitos.Lidos);
  EXPECT_THROW(lista->B_NovoClick(nullptr), Exception);
}

TEST_F(ListaEquipes, TitleClicksToggleAndTheFilterStartsWithThatField) {
  lista->FormShow(nullptr);
  const QString base = sql();
  TColumn* descricao = lista->DBGrid1->Columns(1);
  lista->OnCliqueTitulo(descricao);
  EXPECT_EQ(sql(), "SELECT * FROM (" + base +
                       ") X\r\n/* Clausula ORDER BY */\r\nORDER BY "
                       "\"DESCRICAO\" ASC /* ORDER ASC */\r\n");
  EXPECT_EQ(codigos(), (QStringList{"5", "30", "20", "10"}));
  lista->OnCliqueTitulo(descricao);
  EXPECT_TRUE(sql().endsWith("ORDER BY \"DESCRICAO\" DESC /* ORDER DESC */\r\n"));
  EXPECT_EQ(codigos(), (QStringList{"10", "20", "30", "5"}));
  lista->OnCliqueTitulo(descricao);
  EXPECT_TRUE(sql().endsWith("ORDER BY \"DESCRICAO\" ASC /* ORDER ASC */\r\n"));
  EXPECT_EQ(sql().count("SELECT * FROM ("), 1) << "wrapped once";
  EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, "\"DESCRICAO\"");
  // A hide and show keeps the base the form first showed.
  lista->FormShow(nullptr);
  EXPECT_EQ(lista->SQL_INICIAL_Filtro, base);
}

TEST_F(ListaEquipes, HiddenFilterAppliesTheLastCriterionWithTheExtraCondition) {
  lista->FormShow(nullptr);
  const QString base = lista->SQL_INICIAL_Filtro;
  lista->ULTIMO_CRITERIO_Filtro = "\"DESCRICAO\" like '%E%'";
  lista->ULTIMO_ORDER_BY_Filtro = "\"CODIGO_EQUIPE_VENDA desc\"";
  try {
    lista->AplicaFiltro("CODIGO_EQUIPE_VENDA > 5");
  } catch (const EAbort&) {
    FAIL() << dialogs.last().text.toStdString();
  }
  EXPECT_EQ(sql(), "SELECT * FROM ( " + base +
                       ") X where (\"DESCRICAO\" like '%E%') AND (CODIGO_EQUIPE_VENDA > 5)/* "
                       "Clausula ORDER BY */ order by \"CODIGO_EQUIPE_VENDA\" desc\r\n");
  EXPECT_EQ(codigos(), (QStringList{"30", "20", "10"}));
  EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, "CODIGO_EQUIPE_VENDA > 5");
  EXPECT_TRUE(dialogs.asked().empty());

  // A criterion that no longer parses, or one that would do more than read, abandons.
  const QString antes = sql();
  for (const char* criterio : {"\"NAO_EXISTE\" = 1", "1=1; delete from zelta_ven.equipe_venda"}) {
    lista->ULTIMO_CRITERIO_Filtro = criterio;
    EXPECT_THROW(lista->AplicaFiltro(""), EAbort) << criterio;
    EXPECT_TRUE(dialogs.last().text.startsWith(
        "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r"));
    EXPECT_EQ(sql(), antes);
  }
  EXPECT_EQ(valor("select count(*) from zelta_ven.equipe_venda").toInt(), 4);
}

TEST_F(ListaEquipes, CancelledDialogChangesNothing) {
  lista->FormShow(nullptr);
  lista->ULTIMO_CRITERIO_Filtro = "\"CODIGO_EQUIPE_VENDA\" = 10";
  const QString antes = sql();
  QuandoVisivel cancela("F_FiltroGlobal", [](QWidget* w) {
    auto* f = static_cast<TF_FiltroGlobal*>(w);
    f->MemoWhere->SetText("\"CODIGO_EQUIPE_VENDA\" = 20");
    f->B_Cancela->Click();
  });
  lista->B_FiltroClick(nullptr);
  EXPECT_TRUE(*cancela);
  EXPECT_EQ(sql(), antes);
  EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "\"CODIGO_EQUIPE_VENDA\" = 10");
}

TEST_F(ListaEquipes, TextAgainstANumberMatchesNothingInsteadOfAnError) {
  // Oracle raises ORA-01722; this engine compares the text as text: an empty list.
  lista->FormShow(nullptr);
  lista->ULTIMO_CRITERIO_Filtro = "\"CODIGO_EQUIPE_VENDA\" = '1 OR 1=1'";
  lista->AplicaFiltro("");
  EXPECT_TRUE(lista->Q_Equipe->IsEmpty());
  EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(ListaEquipes, RefreshingOneRowFromTheDatabase) {
  lista->FormShow(nullptr);
  TQuery& q = *lista->Q_Equipe;
  const QString modificacao = lista->Upd_Equipe->ModifySQL().Text();
  host->execute("update zelta_ven.equipe_venda set descricao = 'NOVA' where id_equipe_venda = 1");
  lista->AtualizaValueFields("ID_EQUIPE_VENDA");
  EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "NOVA");
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(lista->Upd_Equipe->ModifySQL().Text(), modificacao);

  EXPECT_THROW(lista->AtualizaValueFields("ID_EQUIPE_VENDA = 1 OR 1"), Exception);
  // Another row's pending change would be marked written without being written.
  q.Next();
  q.Edit();
  q.FieldByName("DESCRICAO").SetAsString("PENDENTE");
  q.Post();
  q.First();
  EXPECT_THROW(lista->AtualizaValueFields("ID_EQUIPE_VENDA"), Exception);
  EXPECT_EQ(lista->Upd_Equipe->ModifySQL().Text(), modificacao);
  q.CancelUpdates();

  // The server keeps a team that orders refer to: they move to another one first.
  host->execute("update zelta_ven.pedido set id_equipe_venda = 2 where id_equipe_venda = 1");
  host->execute("delete from zelta_ven.equipe_venda where id_equipe_venda = 1");
  lista->AtualizaValueFields("ID_EQUIPE_VENDA");
  EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), "NOVA");
  EXPECT_EQ(lista->Upd_Equipe->ModifySQL().Text(), modificacao);
}

TEST_F(ListaEquipes, EnterLeavesTheGridForTheNextControl) {
  lista->Show();
  lista->DBGrid1->setFocus();
  QChar enter(13);
  lista->FormKeyPress(nullptr, enter);
  EXPECT_EQ(enter, QChar());
  lista->Hide();
}

}  // namespace
