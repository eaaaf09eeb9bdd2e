// Every statement the plug-ins send, run on the small fixture: text, result and (where the
// translation is the point) the SQLite text, compared with a reviewed reference.
#include <gtest/gtest.h>

#include <QFile>

#include "testsupport/Golden.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

// The plug-ins' own statement files (core/reports/sql, teams_ctrc/sql), gathered at configure.
QString statementFile(const char* name) {
  QFile f(QStringLiteral(NV_STATEMENTS_DIR "/%1").arg(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).trimmed();
}

const QString kTeamLookup =
    "select /*PRG #347*/ e.codigo_equipe_venda \"Código\", e.Descricao \"Descricao\" "
    "from zelta_ven.equipe_venda e, zelta_ven.equipe_venda_usuario eu "
    "where e.id_equipe_venda = eu.id_equipe_venda and eu.username = user "
    "order by to_char(e.codigo_equipe_venda,'FM00000')";

const QString kAgentLookup =
    "SELECT DISTINCT R.CODIGO_REPRESENTANTE \"Código\", R.NOME_FANTASIA \"Nome Fantasia\", "
    "R.RAZAO_SOCIAL \"Razão Social\" FROM ZELTA_VEN.V_ENTIDADE E, ZELTA_FIN.REPRESENTANTE R, "
    "ZELTA_VEN.EQUIPE_VENDA_MEMBRO EVM, ZELTA_VEN.EQUIPE_VENDA EV, (SELECT DISTINCT "
    "EVU.ID_EQUIPE_VENDA, EVU.USERNAME, EVU.VISUALIZA_PEDIDO_EQUIPE, F.ID_ENTIDADE FROM "
    "ZELTA_VEN.EQUIPE_VENDA_USUARIO EVU, ZELTA_RH.FUNCIONARIO F WHERE F.USERNAME = EVU.USERNAME "
    "AND F.USERNAME = TRIM(USER)) EU WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND "
    "R.CODIGO_REPRESENTANTE = EVM.CODIGO_REPRESENTANTE AND EVM.ID_EQUIPE_VENDA = "
    "EV.ID_EQUIPE_VENDA AND EV.ID_EQUIPE_VENDA  = EU.ID_EQUIPE_VENDA AND "
    "((EU.VISUALIZA_PEDIDO_EQUIPE = 1) OR         (EU.VISUALIZA_PEDIDO_EQUIPE = 0 AND "
    "R.ID_ENTIDADE = EU.ID_ENTIDADE))";

const QString kAgentCheck =
    "SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE \"Agente\", REP.razao_social "
    "\"Descrição\", PED.SEQUENCIAL_ROMANEIO \"Romaneio\", PED.SEQUENCIAL_PEDIDO \"Pedido\" "
    "FROM ZELTA_VEN.PEDIDO PED, ZELTA_FIN.REPRESENTANTE REP WHERE PED.CODIGO_REPRESENTANTE = "
    "REP.CODIGO_REPRESENTANTE AND REP.CODIGO_REPRESENTANTE = :Agente AND PED.CODIGO_EMPRESA = "
    ":Empresa AND EXISTS (SELECT 1 FROM ZELTA_VEN.EQUIPE_VENDA_MEMBRO EM, "
    "ZELTA_VEN.EQUIPE_VENDA_USUARIO EU, ZELTA_VEN.EQUIPE_VENDA EV WHERE EM.ID_EQUIPE_VENDA = "
    "EU.ID_EQUIPE_VENDA AND EM.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA AND EU.ID_EQUIPE_VENDA = "
    "EV.ID_EQUIPE_VENDA AND EM.CODIGO_REPRESENTANTE = PED.CODIGO_REPRESENTANTE AND EU.USERNAME = "
    "USER UNION ALL SELECT 1 FROM ZELTA_VEN.EQUIPE_VENDA_USUARIO EU WHERE EU.ID_EQUIPE_VENDA = "
    "PED.ID_EQUIPE_VENDA AND EU.USERNAME = USER) ORDER BY PED.SEQUENCIAL_PEDIDO DESC";

const QString kQEquipe = statementFile("Q_Equipe.sql");

const QString kTipo =
    "DECODE(R.TIPO_AGENTE, 'G', 'Gerente', 'S', 'Supervisor', 'V', 'Vendedor', 'R', "
    "'Representante', 'D', 'Filial', 'P', 'Suplente', 'T', 'Promotor', 'M', 'Demonstrador', 'O', "
    "'Operador de Telemarketing', 'A', 'Atendente')";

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

QString run(zdb::Connection& c, const Case& k) {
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
  }
  return out;
}

// The statements in the order a session sends them (later ones rely on earlier inserts).
std::vector<Case> pluginStatements() {
  const QVariant march1 = QDate(2026, 3, 1), march31 = QDate(2026, 3, 31);
  const QVariantList report{"CODIGO_EMPRESA", 1.0,    "CODIGO_REPRESENTANTE", 0.0,
                            "DATA_INICIAL",   march1, "DATA_FINAL",           march31,
                            "filtrar_equipe", 0};
  QVariantList reportTeams = report;
  reportTeams[9] = 1;
  QVariantList reportAgent = report;
  reportAgent[3] = 102.0;
  const QString insertIn =
      "INSERT INTO ZELTA.CLAUSULA_IN ( CHAVE , \n%1\nVALUES ( :CHAVE , :DADOS )";
  const QString member =
      "SELECT R.razao_social \"Razão Social\", R.Codigo_Representante \"Código\", " + kTipo +
      " \"Tipo\" FROM ZELTA_FIN.Representante R WHERE R.TIPO_AGENTE IN ('G', 'S') AND NOT EXISTS "
      "(SELECT CODIGO_REPRESENTANTE FROM ZELTA_VEN.EQUIPE_VENDA_MEMBRO WHERE CODIGO_REPRESENTANTE "
      "= "
      "R.CODIGO_REPRESENTANTE AND ID_EQUIPE_VENDA = 2 ) UNION ALL SELECT R.razao_social \"Razão "
      "Social\", R.Codigo_Representante \"Código\", " +
      kTipo +
      " \"Tipo\" FROM ZELTA_FIN.Representante R WHERE R.TIPO_AGENTE NOT IN ('G', 'S') AND NOT "
      "EXISTS (SELECT CODIGO_REPRESENTANTE FROM ZELTA_VEN.EQUIPE_VENDA_MEMBRO, ZELTA.CONFIG_ZELTA "
      "WHERE CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE )";
  const QString users =
      "SELECT DISTINCT f.username \"Usuário\", f.nome \"Nome funcionário\" FROM "
      "zelta_rh.funcionario "
      "f WHERE NOT EXISTS(select 1 from zelta_ven.equipe_venda_usuario equ WHERE equ.username = "
      "f.username AND equ.id_equipe_venda = 2)";

  std::vector<Case> cases = {
      // Shared SQL routines
      {"NomeDaEmpresa",
       "select RAZAO_SOCIAL NOME from ZELTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
       {"empresa", 2.0}},
      {"NomeDaEmpresa, no such company",
       "select RAZAO_SOCIAL NOME from ZELTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
       {"empresa", 9.0}},
      {"SetEmpresa", "BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;", {"empresa", 1.0}, true},
      {"LogotipoEmpresa",
       "SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
       "ZELTA.PKG_ZELTA.GET_EMPRESA",
       {},
       true},
      {"LogotipoEmpresa, by code",
       "SELECT LOGOTIPO FROM ZELTA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = :empresa",
       {"empresa", 1.0}},
      {"EmpresaAtual", "select ZELTA.PKG_ZELTA.Get_Empresa EMPRESA from dual"},
      {"DataHoraServidor", "SELECT SYSDATE \"Data\" FROM DUAL"},
      {"LimpaClausulaIn", "DELETE ZELTA.CLAUSULA_IN WHERE CHAVE = :Chave", {"Chave", 10}, true},
      {"InsereClausulaIn, number", insertIn.arg("NUMERO ) "), {"CHAVE", 3, "DADOS", "12,5"}},
      {"InsereClausulaIn, date", insertIn.arg("DATA )"), {"CHAVE", 3, "DADOS", "15/03/2026"}},
      {"InsereClausulaIn, text", insertIn.arg("CARACTER ) "), {"CHAVE", 10, "DADOS", "10"}},
      {"key list", "select chave, numero, data, caracter from zelta.clausula_in order by rowid"},
      {"LeParametrosSessao",
       "select * from zelta.zelta_session where name like '*BDE*%' order by n_value"},
      {"LeParametrosSessao, delete",
       "delete zelta.zelta_session where name like '*BDE*%'",
       {},
       true},
      {"session rows left", "select name from zelta.zelta_session"},
      // Data module and error handler
      {"SET_NLS_PARAMETERS", "BEGIN ZELTA.SET_NLS_PARAMETERS; END;"},
      {"mensagem_erro",
       "select zelta.pkg_erro.mensagem_erro(:1) mensagem from dual",
       {"1", "ORA-02292: integrity constraint (ZELTA_VEN.FK) violated - child record found"}},
      {"grava_inconsistencia",
       "BEGIN  ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"},
      {"Q_Inconsistencia",
       "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
       "zelta_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie"},
      {"zera_inconsistencia",
       "BEGIN  ZELTA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
       "ZELTA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
       {},
       true},
      // Commission report form and queries
      {"team look-up", wrap5(kTeamLookup)},
      {"team look-up, search",
       wrap5(kTeamLookup, "WHERE Upper(\"Descricao\") LIKE :Valor"),
       {"Valor", "%SUL"}},
      {"agent look-up", wrap5(kAgentLookup)},
      {"agent look-up, teams",
       wrap5(kAgentLookup + "   AND EV.CODIGO_EQUIPE_VENDA in (select c.caracter from "
                            "zelta.clausula_in c where c.chave = 10) ")},
      {"agent look-up, search",
       wrap5(kAgentLookup, "WHERE Upper(\"Nome Fantasia\") LIKE :Valor"),
       {"Valor", "%AN%"}},
      {"agent check", kAgentCheck, {"Agente", 102.0, "Empresa", 1.0}},
      {"agent check, not visible", kAgentCheck, {"Agente", 104.0, "Empresa", 2.0}},
      {"Q_Empresa", statementFile("Q_Empresa.sql"), {}, true},
      {"Q_Relatorio", statementFile("Q_Relatorio.sql"), report, true},
      {"QResumo", statementFile("QResumo.sql"), report},
      {"Q_Relatorio, teams under key 10", statementFile("Q_Relatorio.sql"), reportTeams},
      {"Q_Relatorio, one agent", statementFile("Q_Relatorio.sql"), reportAgent},
      // List, detail and filter base forms
      {"rights",
       "SELECT NVL(zelta.pkg_zelta.get_NO_INSERT,0) NO_INSERT, "
       "NVL(zelta.pkg_zelta.get_NO_UPDATE,0) NO_UPDATE, NVL(zelta.pkg_zelta.get_NO_DELETE,0) "
       "NO_DELETE from DUAL"},
      {"Q_Equipe", kQEquipe, {}, true},
      {"title click",
       "SELECT * FROM (" + kQEquipe +
           ") X\n/* Clausula ORDER BY */\nORDER BY \"DESCRICAO\" ASC /* ORDER ASC */"},
      {"filter check", "SELECT * FROM ( " + kQEquipe +
                           ") X where (DESCRICAO LIKE 'EQUIPE%') and 1 = 0/* Clausula ORDER BY */ "
                           "order by DESCRICAO desc"},
      {"filter result", "SELECT * FROM ( " + kQEquipe + ") X where (GRUPO IS NULL)"},
      {"refresh row",
       "SELECT * FROM ( " + kQEquipe + " )\n WHERE ID_EQUIPE_VENDA = :pChaveUnica",
       {"pChaveUnica", 2.0}},
      {"harmless modify", "UPDATE DUAL SET DUMMY = DUMMY"},
      {"consult title click",
       kTeamLookup.section(" order by", 0, 0) +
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
      {"ProximoSequencial",
       "SELECT ZELTA_VEN.SQ_EQUIPE_VENDA.NEXTVAL SEQUENCIAL FROM DUAL",
       {},
       true},
      {"Upd_Equipe insert",
       "insert /*PRG #4387*/ into ZELTA_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, "
       "DESCRICAO) values (:ID_EQUIPE_VENDA, :CODIGO_EQUIPE_VENDA, :DESCRICAO)",
       {"ID_EQUIPE_VENDA", 11.0, "CODIGO_EQUIPE_VENDA", 40.0, "DESCRICAO", "EQUIPE LESTE"}},
      {"Upd_Equipe modify",
       "update /*PRG #4387*/ ZELTA_VEN.EQUIPE_VENDA set ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA, "
       "CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA, DESCRICAO = :DESCRICAO where ID_EQUIPE_VENDA = "
       ":OLD_ID_EQUIPE_VENDA",
       {"ID_EQUIPE_VENDA", 11.0, "CODIGO_EQUIPE_VENDA", 41.0, "DESCRICAO", "EQUIPE LESTE II",
        "OLD_ID_EQUIPE_VENDA", 11.0}},
      {"Q_EquipeMembro",
       "SELECT EVM.ID_EQUIPE_VENDA_MEMBRO, EVM.ID_EQUIPE_VENDA, EVM.CODIGO_REPRESENTANTE, "
       "R.NOME_FANTASIA NOME, " +
           kTipo +
           " TIPO, R.FONE, R.FAX, R.FONE_CELULAR, R.E_MAIL FROM ZELTA_FIN.REPRESENTANTE R, "
           "ZELTA_VEN.EQUIPE_VENDA EV, ZELTA_VEN.EQUIPE_VENDA_MEMBRO EVM WHERE EVM.ID_EQUIPE_VENDA "
           "= EV.ID_EQUIPE_VENDA AND EVM.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND "
           "EV.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA ORDER BY EVM.CODIGO_REPRESENTANTE",
       {"ID_EQUIPE_VENDA", 1.0},
       true},
      {"member look-up", wrap5(member) + "\nORDER BY \"Razão Social\""},
      {"ProximoSequencial, member",
       "SELECT ZELTA_VEN.SQ_EQUIPE_VENDA_MEMBRO.NEXTVAL SEQUENCIAL FROM DUAL"},
      {"Upd_Equipe_Membro insert",
       "insert into /*PRG #4388*/ ZELTA_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA_MEMBRO, "
       "ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) values (:ID_EQUIPE_VENDA_MEMBRO, :ID_EQUIPE_VENDA, "
       ":CODIGO_REPRESENTANTE)",
       {"ID_EQUIPE_VENDA_MEMBRO", 11.0, "ID_EQUIPE_VENDA", 11.0, "CODIGO_REPRESENTANTE", 101.0}},
      {"Upd_Equipe_Membro modify",
       "update /*PRG #4388*/ ZELTA_VEN.EQUIPE_VENDA_MEMBRO set ID_EQUIPE_VENDA_MEMBRO = "
       ":ID_EQUIPE_VENDA_MEMBRO, ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE = "
       ":CODIGO_REPRESENTANTE where ID_EQUIPE_VENDA_MEMBRO = :OLD_ID_EQUIPE_VENDA_MEMBRO",
       {"ID_EQUIPE_VENDA_MEMBRO", 11.0, "ID_EQUIPE_VENDA", 11.0, "CODIGO_REPRESENTANTE", 104.0,
        "OLD_ID_EQUIPE_VENDA_MEMBRO", 11.0}},
      {"Upd_Equipe_Membro delete",
       "delete /*PRG #4388*/ from ZELTA_VEN.EQUIPE_VENDA_MEMBRO where ID_EQUIPE_VENDA_MEMBRO = "
       ":OLD_ID_EQUIPE_VENDA_MEMBRO",
       {"OLD_ID_EQUIPE_VENDA_MEMBRO", 11.0}},
      {"Q_EquipeUsuario",
       "select equ.* from zelta_ven.equipe_venda_usuario equ where equ.id_equipe_venda = "
       ":id_equipe_venda order by equ.username",
       {"id_equipe_venda", 1.0}},
      {"user look-up", wrap5(users) + "\nORDER BY \"Usuário\""},
      {"ProximoSequencial, user",
       "SELECT ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO.NEXTVAL SEQUENCIAL FROM DUAL"},
      {"Upd_EquipeUsuario insert",
       "insert into /*PRG #4388*/ zelta_ven.equipe_venda_usuario (ID_EQUIPE_VENDA_USUARIO, "
       "ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE) values (:ID_EQUIPE_VENDA_USUARIO, "
       ":ID_EQUIPE_VENDA, :USERNAME, :VISUALIZA_PEDIDO_EQUIPE)",
       {"ID_EQUIPE_VENDA_USUARIO", 11.0, "ID_EQUIPE_VENDA", 11.0, "USERNAME", "BEATRIZ",
        "VISUALIZA_PEDIDO_EQUIPE", 0.0}},
      {"Upd_EquipeUsuario modify",
       "update /*PRG #4388*/ zelta_ven.equipe_venda_usuario set ID_EQUIPE_VENDA = "
       ":ID_EQUIPE_VENDA, USERNAME = :USERNAME, VISUALIZA_PEDIDO_EQUIPE = :VISUALIZA_PEDIDO_EQUIPE "
       "where ID_EQUIPE_VENDA_USUARIO = :OLD_ID_EQUIPE_VENDA_USUARIO",
       {"ID_EQUIPE_VENDA", 11.0, "USERNAME", "BEATRIZ", "VISUALIZA_PEDIDO_EQUIPE", 1.0,
        "OLD_ID_EQUIPE_VENDA_USUARIO", 11.0}},
      {"Upd_EquipeUsuario delete",
       "delete /*PRG #4388*/ from zelta_ven.equipe_venda_usuario where ID_EQUIPE_VENDA_USUARIO = "
       ":OLD_ID_EQUIPE_VENDA_USUARIO",
       {"OLD_ID_EQUIPE_VENDA_USUARIO", 11.0}},
      {"Upd_Equipe delete",
       "delete /*PRG #4387*/ from ZELTA_VEN.EQUIPE_VENDA where ID_EQUIPE_VENDA = "
       ":OLD_ID_EQUIPE_VENDA",
       {"OLD_ID_EQUIPE_VENDA", 11.0}},
      // Freight bills
      {"charging kind",
       "SELECT DISTINCT TMP.tipo\n FROM ( \nSELECT EC.TIPO \n   FROM "
       "ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER RC,\n   ZELTA_FIN.ESPECIE_COBRANCA EC,     "
       "\nZELTA_FIN.TITULO_RECEBER TR    \n  WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA "
       "\n    AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER  \n    AND "
       "RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE  ) TMP",
       {"SEQUENCIAL_NOTA_FRETE", 9001.0}},
      {"charging kind, no title",
       "SELECT DISTINCT TMP.tipo\n FROM ( \nSELECT EC.TIPO \n   FROM "
       "ZELTA_FIN.RELACIONAMENTO_TITULO_RECEBER RC,\n   ZELTA_FIN.ESPECIE_COBRANCA EC,     "
       "\nZELTA_FIN.TITULO_RECEBER TR    \n  WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA "
       "\n    AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER  \n    AND "
       "RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE  ) TMP",
       {"SEQUENCIAL_NOTA_FRETE", 9002.0}},
      {"rural property",
       "SELECT PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO FROM ZELTA_FIN.PROPRIEDADE_RURAL WHERE "
       "ID_PROPRIEDADE = :PROPRIEDADE",
       {"PROPRIEDADE", 1.0}},
      {"freight list",
       "SELECT F.SEQUENCIAL_FRETE, F.NUMERO_CTRC, TO_CHAR(F.DATA_EMISSAO,'DD/MM/YYYY') "
       "DATA_EMISSAO, F.NOME_REMETENTE, F.PROPRIEDADE_RURAL_REMETENTE, F.QUEMPAGA, F.OBSERVACAO "
       "FROM ZELTA_FIS.FRETE_CTRC F WHERE F.CODIGO_EMPRESA = :Empresa AND F.DATA_EMISSAO BETWEEN "
       ":Data_Inicial AND :Data_Final AND F.SITUACAO IN (DECODE(:Pendentes,'S','P','-'), "
       "DECODE(:Impressos,'S','I','-'), DECODE(:Cancelados,'S','C','-')) ORDER BY F.NUMERO_CTRC",
       {"Pendentes", "S", "Impressos", "S", "Cancelados", "N", "Empresa", 1.0, "Data_Inicial",
        QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "Data_Final",
        QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))}},
  };
  return cases;
}

TEST(Statements, EveryStatementOfThePlugInsRunsOnTheFixture) {
  auto c =
      zdb::erp::openFixture({"companies", "teams", "commission", "received", "freight"}, "ANA");
  c->executeScript(
      "INSERT INTO zelta.ZELTA_SESSION VALUES ('*BDE*USER NAME', 'ana', 2), "
      "('*BDE*SERVER NAME', 'ERP', 1), ('*BDE*LANGUAGE', '1', 3), ('*BDE**BDE*X', NULL, 4), "
      "('OTHER', 'kept', 5)");
  c->executeScript(
      "INSERT INTO zelta_fis.INCONSISTENCIA_PENDENTE VALUES (1, '2026-03-10 00:00:00', 7, 'NOTA "
      "FISCAL', '5001', 'Conta contábil não informada para o CFOP 5.101')");
  QString out;
  for (const Case& k : pluginStatements())
    out += run(*c, k) + "\n";
  EXPECT_GOLDEN("platform/zdb/tests/golden/statements.txt", out.toUtf8());
}

TEST(Statements, EveryStatementRunsOnTheDemoDatabase) {
  auto c = zdb::erp::openMemory("ANA");
  zdb::erp::fillDemo(*c, 1);
  EXPECT_EQ(c->scalar("select count(*) from zelta_ven.pedido").toInt(), 1000);
  for (const Case& k : pluginStatements()) {
    const QString out = run(*c, k);
    EXPECT_FALSE(out.contains("-- error")) << out.toStdString();
  }
  // The report finds rows of the demo's sales teams, with receipts.
  zdb::Statement st = c->prepare(statementFile("Q_Relatorio.sql"));
  st.bind("codigo_empresa", 1.0);
  st.bind("codigo_representante", 0.0);
  st.bind("data_inicial", QDate::currentDate().addMonths(-6));
  st.bind("data_final", QDate::currentDate());
  st.bind("filtrar_equipe", 0);
  int rows = 0;
  double received = 0;
  while (st.step()) {
    ++rows;
    received += st.asDouble(13);
  }
  EXPECT_GT(rows, 10);
  EXPECT_GT(received, 0.0);
}

}  // namespace
