// Every statement the plug-ins send, run on the small fixture: text, result and (where the
// translation is the point) the SQLite text, compared with a reviewed reference.
#include <gtest/gtest.h>

#include "ColumnIndex.h"
#include "StatementFile.h"
#include "hostapi/Fretes_CTRC.h"
#include "testsupport/Golden.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

using zdbtest::statementFile;

// The shape in which the look-up dialogs send a caller's statement.
QString wrap5(const QString& sql, const QString& filter = QString()) {
  return "SELECT * FROM (\n" + sql + "\n)\n/* Clausula WHERE */\n" +
         (filter.isEmpty() ? QString() : filter + "\n") + "/* Clausula ORDER BY */";
}

struct Case {
  Case(QString n, QString s, QVariantList p = {}, bool t = false)
      : name(std::move(n)), sql(std::move(s)), params(std::move(p)), showTranslation(t) {}
  QString name;
  QString sql;
  QVariantList params;  // name, value, name, value ...
  bool showTranslation;
};

QString show(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return "NULL";
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
  if (v.typeId() == QMetaType::QByteArray)
    return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
  return v.toString().replace("\r", "\\r").replace("\n", "\\n");
}

// What the statement returns, or its error: in <error> too, when given.
QString run(zdb::Connection& c, const Case& k, QString* error = nullptr) {
  QString out = "== " + k.name + "\n" + k.sql + "\n";
  QStringList ps;
  for (int i = 0; i + 1 < k.params.size(); i += 2)
    ps << k.params[i].toString() + "=" + show(k.params[i + 1]);
  if (!ps.isEmpty()) out += "-- params: " + ps.join(", ") + "\n";
  try {
    zdb::Statement st = c.prepare(k.sql);
    if (k.showTranslation) out += "-- translated:\n" + st.translated() + "\n";
    for (int i = 0; i + 1 < k.params.size(); i += 2)
      st.bind(k.params[i].toString(), k.params[i + 1]);
    if (st.columnCount() == 0) {
      out += QStringLiteral("-- rows affected: %1\n").arg(st.execute());
      return out;
    }
    int rows = 0;
    QStringList body;
    const bool clock = k.sql.contains("SYSDATE");
    while (st.step()) {
      QStringList r;
      for (int i = 0; i < st.columnCount(); ++i)
        r << (clock ? QStringLiteral("<now>") : show(st.value(i)));
      body << r.join(" | ");
      ++rows;
    }
    QStringList cols;
    for (int i = 0; i < st.columnCount(); ++i)
      cols << st.columnName(i) + ":" + zdb::fieldTypeName(st.columnType(i));
    out += "-- columns: " + cols.join(", ") + "\n" + body.join("\n") +
           (body.isEmpty() ? "" : "\n") + QStringLiteral("-- %1 rows\n").arg(rows);
  } catch (const zdb::Error& e) {
    out += "-- error: " + e.message() + "\n";
    if (error) *error = e.message();
  }
  return out;
}

// The same parameters with one value changed, found by its name.
QVariantList with(QVariantList params, const QString& name, const QVariant& value) {
  for (int i = 0; i + 1 < params.size(); i += 2)
    if (params[i].toString() == name) {
      params[i + 1] = value;
      return params;
    }
  ADD_FAILURE() << "no parameter " << name.toStdString();
  return params;
}

// The statements in the order a session sends them (later ones rely on earlier inserts).
std::vector<Case> pluginStatements() {
  const QVariant march1 = QDate(2026, 3, 1), march31 = QDate(2026, 3, 31);
  const QVariantList report{"CODIGO_EMPRESA", 1.0,    "CODIGO_REPRESENTANTE", 0.0,
                            "DATA_INICIAL",   march1, "DATA_FINAL",           march31,
                            "filtrar_equipe", 0};
  const QVariantList reportTeams = with(report, "filtrar_equipe", 1);
  const QVariantList reportAgent = with(report, "CODIGO_REPRESENTANTE", 102.0);
  const QString insertIn = statementFile("InsereClausulaIn");
  const QString sequence = statementFile("ProximoSequencial");
  const QString teams = statementFile("PesquisaEquipes");
  // The agents' look-up ends in a line break, as the report form sends it.
  const QString agents = statementFile("PesquisaAgentes") + "\n";
  const QString agentCheck = statementFile("AgenteValido");
  const QString qEquipe = statementFile("Q_Equipe");
  const QString charging = statementFile("TipoCobranca");

  std::vector<Case> cases = {
      // Shared SQL routines
      {"NomeDaEmpresa", statementFile("NomeDaEmpresa"), {"empresa", 2.0}},
      {"NomeDaEmpresa, no such company", statementFile("NomeDaEmpresa"), {"empresa", 9.0}},
      {"SetEmpresa", statementFile("SET_EMPRESA"), {"empresa", 1.0}, true},
      {"LogotipoEmpresa", statementFile("LogotipoEmpresa"), {}, true},
      {"LogotipoEmpresa, by code", statementFile("LogotipoEmpresaCodigo"), {"empresa", 1.0}},
      {"EmpresaAtual", statementFile("EmpresaAtual")},
      {"DataHoraServidor", statementFile("DataHoraServidor")},
      {"LimpaClausulaIn", statementFile("LimpaClausulaIn"), {"Chave", 10}, true},
      {"InsereClausulaIn, number", insertIn.arg("NUMERO ) "), {"CHAVE", 3, "DADOS", "12,5"}},
      {"InsereClausulaIn, date", insertIn.arg("DATA )"), {"CHAVE", 3, "DADOS", "15/03/2026"}},
      {"InsereClausulaIn, text", insertIn.arg("CARACTER ) "), {"CHAVE", 10, "DADOS", "10"}},
      {"key list", "select chave, numero, data, caracter from zelta.clausula_in order by rowid"},
      {"LeParametrosSessao", statementFile("LeParametrosSessao")},
      {"LeParametrosSessao, delete", statementFile("ApagaParametrosSessao"), {}, true},
      {"session rows left", "select name from zelta.zelta_session"},
      // Data module and error handler
      {"SET_NLS_PARAMETERS", statementFile("SET_NLS_PARAMETERS")},
      {"mensagem_erro",
       statementFile("mensagem_erro"),
       {"1", "ORA-02292: integrity constraint (ZELTA_VEN.FK) violated - child record found"}},
      {"grava_inconsistencia", statementFile("grava_inconsistencia")},
      {"Q_Inconsistencia", statementFile("Q_Inconsistencia")},
      {"zera_inconsistencia", statementFile("zera_inconsistencia"), {}, true},
      // Commission report form and queries
      {"team look-up", wrap5(teams)},
      {"team look-up, search",
       wrap5(teams, "WHERE Upper(\"Descricao\") LIKE :Valor"),
       {"Valor", "%SUL"}},
      {"agent look-up", wrap5(agents)},
      {"agent look-up, teams", wrap5(agents + statementFile("FiltroEquipeAgente"))},
      {"agent look-up, search",
       wrap5(agents, "WHERE Upper(\"Nome Fantasia\") LIKE :Valor"),
       {"Valor", "%AN%"}},
      {"agent check", agentCheck, {"Agente", 102.0, "Empresa", 1.0}},
      {"agent check, not visible", agentCheck, {"Agente", 104.0, "Empresa", 2.0}},
      {"Q_Empresa", statementFile("Q_Empresa"), {}, true},
      {"Q_Relatorio", statementFile("Q_Relatorio"), report, true},
      {"QResumo", statementFile("QResumo"), report},
      {"Q_Relatorio, teams under key 10", statementFile("Q_Relatorio"), reportTeams},
      {"Q_Relatorio, one agent", statementFile("Q_Relatorio"), reportAgent},
      // List, detail and filter base forms
      {"rights", statementFile("SQL_DIREITOS")},
      {"Q_Equipe", qEquipe, {}, true},
      {"title click",
       "SELECT * FROM (" + qEquipe +
           ") X\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\" ASC /* ORDER ASC */"},
      {"filter check", "SELECT * FROM ( " + qEquipe +
                           ") X where (DESCRICAO LIKE 'EQUIPE%') and 1 = 0/* Clausula ORDER BY */ "
                           "order by DESCRICAO desc"},
      {"filter result", "SELECT * FROM ( " + qEquipe + ") X where (GRUPO IS NULL)"},
      {"refresh row",
       "SELECT * FROM ( " + qEquipe + " )\n WHERE ID_EQUIPE_VENDA = :pChaveUnica",
       {"pChaveUnica", 2.0}},
      {"harmless modify", statementFile("AtualizacaoInofensiva")},
      {"consult title click",
       teams.section(" order by", 0, 0) +
           "\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY \"Descricao\""},
      {"multi-select look-up",
       "SELECT T.*  FROM (\nSELECT 0 SEL, E.CODIGO_EQUIPE_VENDA, E.DESCRICAO, 1 ATIVO FROM "
       "ZELTA_VEN.EQUIPE_VENDA E\n) T \n/* Clausula WHERE */\nWHERE Upper(\"DESCRICAO\") LIKE "
       ":Valor\n/* Clausula ORDER BY */\n AND ATIVO = 1 ",
       {"Valor", "%E%"}},
      {"prepared look-up, sorted",
       "select codigo_representante, razao_social from zelta_fin.representante where "
       "upper(razao_social) like :WordSearch order by \"RAZAO_SOCIAL\" DESC /* ORDER DESC */",
       {"WordSearch", "%A%"}},
      // Sales-team register
      {"ProximoSequencial", sequence.arg("ZELTA_VEN.SQ_EQUIPE_VENDA"), {}, true},
      {"Upd_Equipe insert",
       statementFile("Upd_Equipe_Insert"),
       {"ID_EQUIPE_VENDA", 11.0, "CODIGO_EQUIPE_VENDA", 40.0, "DESCRICAO", "EQUIPE LESTE"}},
      {"Upd_Equipe modify",
       statementFile("Upd_Equipe_Modify"),
       {"ID_EQUIPE_VENDA", 11.0, "CODIGO_EQUIPE_VENDA", 41.0, "DESCRICAO", "EQUIPE LESTE II",
        "OLD_ID_EQUIPE_VENDA", 11.0}},
      {"Q_EquipeMembro", statementFile("Q_EquipeMembro"), {"ID_EQUIPE_VENDA", 1.0}, true},
      {"member look-up",
       wrap5(statementFile("AgentesDisponiveis").arg(2)) + "\nORDER BY \"Razão Social\""},
      {"ProximoSequencial, member", sequence.arg("ZELTA_VEN.SQ_EQUIPE_VENDA_MEMBRO")},
      {"Upd_Equipe_Membro insert",
       statementFile("Upd_Equipe_Membro_Insert"),
       {"ID_EQUIPE_VENDA_MEMBRO", 11.0, "ID_EQUIPE_VENDA", 11.0, "CODIGO_REPRESENTANTE", 101.0}},
      {"Upd_Equipe_Membro modify",
       statementFile("Upd_Equipe_Membro_Modify"),
       {"ID_EQUIPE_VENDA_MEMBRO", 11.0, "ID_EQUIPE_VENDA", 11.0, "CODIGO_REPRESENTANTE", 104.0,
        "OLD_ID_EQUIPE_VENDA_MEMBRO", 11.0}},
      {"Upd_Equipe_Membro delete",
       statementFile("Upd_Equipe_Membro_Delete"),
       {"OLD_ID_EQUIPE_VENDA_MEMBRO", 11.0}},
      {"Q_EquipeUsuario", statementFile("Q_EquipeUsuario"), {"id_equipe_venda", 1.0}},
      {"user look-up",
       wrap5(statementFile("UsuariosDisponiveis").arg(2)) + "\nORDER BY \"Usuário\""},
      {"ProximoSequencial, user", sequence.arg("ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO")},
      {"Upd_EquipeUsuario insert",
       statementFile("Upd_EquipeUsuario_Insert"),
       {"ID_EQUIPE_VENDA_USUARIO", 11.0, "ID_EQUIPE_VENDA", 11.0, "USERNAME", "BEATRIZ",
        "VISUALIZA_PEDIDO_EQUIPE", 0.0}},
      {"Upd_EquipeUsuario modify",
       statementFile("Upd_EquipeUsuario_Modify"),
       {"ID_EQUIPE_VENDA", 11.0, "USERNAME", "BEATRIZ", "VISUALIZA_PEDIDO_EQUIPE", 1.0,
        "OLD_ID_EQUIPE_VENDA_USUARIO", 11.0}},
      {"Upd_EquipeUsuario delete",
       statementFile("Upd_EquipeUsuario_Delete"),
       {"OLD_ID_EQUIPE_VENDA_USUARIO", 11.0}},
      {"Upd_Equipe delete", statementFile("Upd_Equipe_Delete"), {"OLD_ID_EQUIPE_VENDA", 11.0}},
      // Freight bills
      {"charging kind", charging, {"SEQUENCIAL_NOTA_FRETE", 9001.0}},
      {"charging kind, no title", charging, {"SEQUENCIAL_NOTA_FRETE", 9002.0}},
      {"charging kinds of a range",
       statementFile("TipoCobrancaLote"),
       {"PRIMEIRA", 9001.0, "ULTIMA", 9002.0}},
      // The host's freight-bill list and rural-property queries, which the layouts open.
      {"rural property", hostapi::kSqlPropriedadeRural, {"PROPRIEDADE", 1.0}},
      {"freight list",
       hostapi::kSqlListaFretes,
       {"Pendentes", "P", "Impressos", "I", "Cancelados", "-", "Empresa", 1.0, "Data_Inicial",
        QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "Data_Final",
        QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))}},
  };
  return cases;
}

TEST(Statements, EveryStatementOfThePlugInsRunsOnTheFixture) {
  auto c =
      zdb::erp::openFixture({"companies", "teams", "commission", "received", "freight"}, "ANA");
  c->executeScript(
      "INSERT INTO ZELTA_SESSION VALUES ('*BDE*USER NAME', 'ana', 2), "
      "('*BDE*SERVER NAME', 'ERP', 1), ('*BDE*LANGUAGE', '1', 3), ('*BDE**BDE*X', NULL, 4), "
      "('OTHER', 'kept', 5)");
  c->executeScript(
      "INSERT INTO INCONSISTENCIA_PENDENTE VALUES (1, '2026-03-10 00:00:00', 7, 'NOTA "
      "FISCAL', '5001', 'Conta contábil não informada para o CFOP 5.101')");
  QString out;
  QStringList errors;
  for (const Case& k : pluginStatements()) {
    QString error;
    out += run(*c, k, &error) + "\n";
    if (!error.isEmpty()) errors << k.name + ": " + error;
  }
  // An error is never a reviewed result: with one, the reference is neither compared nor
  // rewritten.
  ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  EXPECT_GOLDEN("platform/zdb/tests/golden/statements.txt", out.toUtf8());
}

TEST(Statements, EveryStatementRunsOnTheDemoDatabase) {
  auto c = zdb::erp::openMemory("ANA");
  zdb::erp::fillDemo(*c, 1);
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.pedido").toInt(), 1000);
  for (const Case& k : pluginStatements()) {
    QString error;
    const QString out = run(*c, k, &error);
    EXPECT_TRUE(error.isEmpty()) << out.toStdString();
  }
  // The report finds rows of the demo's sales teams, with receipts.
  zdb::Statement st = c->prepare(statementFile("Q_Relatorio"));
  st.bind("codigo_empresa", 1.0);
  st.bind("codigo_representante", 0.0);
  st.bind("data_inicial", QDate::currentDate().addMonths(-6));
  st.bind("data_final", QDate::currentDate());
  st.bind("filtrar_equipe", 0);
  const int valorRecebido = zdbtest::columnIndex(st, "VALOR_RECEBIDO");
  int rows = 0;
  double received = 0;
  while (st.step()) {
    ++rows;
    received += st.asDouble(valorRecebido);
  }
  EXPECT_GT(rows, 10);
  EXPECT_GT(received, 0.0);
}

}  // namespace
