// What a clerk types in a criterion of the filter and look-up dialogs is the server's SQL, run
// as an interactive statement: it means what the server means, and each mistake comes back with
// the server's own code and Portuguese text.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

// The first column of the first row of an interactive statement; its error's message otherwise.
QVariant typed(zdb::Connection& c, const QString& sql, QString* error) {
  try {
    zdb::Statement st = c.prepare(sql, zdb::StatementUse::Interactive);
    return st.step() ? st.value(0) : QVariant();
  } catch (const zdb::Error& e) {
    *error = e.message();
    return {};
  }
}

TEST(Dialect, ACriterionMeansWhatTheServerMeans) {
  const struct {
    const char* sql;
    QVariant expected;
  } cases[] = {
      // INSTR from a position, to an occurrence; a negative position searches backwards.
      {"instr('CORPORATE FLOOR', 'OR', 3, 2)", qlonglong(14)},
      {"instr('CORPORATE FLOOR', 'OR', -3, 2)", qlonglong(2)},
      {"instr('CORPORATE FLOOR', 'OR', -1)", qlonglong(14)},
      {"instr('CORPORATE FLOOR', 'OR', -1, 3)", qlonglong(2)},
      {"instr('CORPORATE FLOOR', 'OR', 0)", qlonglong(0)},
      {"instr('CORPORATE FLOOR', 'OR', 16)", qlonglong(0)},
      {"instr('CORPORATE FLOOR', 'OR', -16)", qlonglong(0)},
      {"instr('AÇÚCAR E AÇÚCAR', 'ÇÚ', -1)", qlonglong(11)},
      {"instr('AÇÚCAR E AÇÚCAR', 'ÇÚ', 3)", qlonglong(11)},
      {"instr(12.5, ',')", qlonglong(3)},
      // TRIM of one character from either side or both.
      {"trim(leading '0' from '00120')", "120"},
      {"trim(trailing '0' from '00120')", "0012"},
      {"trim(both 'x' from 'xaxx')", "a"},
      {"trim('x' from 'xaxx')", "a"},
      {"trim(leading from '  a  ') || '|'", "a  |"},
      {"nvl(trim('x' from 'xxx'), 'vazio')", "vazio"},
      {"trim(0 from 1200)", "12"},
      // CHR of the server's character set.
      {"chr(65) || chr(231) || chr(10) || chr(322)", "Aç\nB"},
      {"chr(null)", QVariant()},
      // A number as text: the session's decimal comma, never an exponent.
      {"to_char(1e-5)", ",00001"},
      {"'x' || 1e16", "x10000000000000000"},
      {"'x' || 1234567890123456.0", "x1234567890123456"},
      {"'x' || 1/4", "x,25"},
      {"2 * 1.5 || 'x'", "3x"},
      // ||, + and - are of one rank, left to right; a sign still belongs to its operand.
      {"1 + 1 || 'x'", "2x"},
      {"'1' || '2' + 1", qlonglong(13)},
      {"1 - 2 || 3 - 4", qlonglong(-17)},
      {"1 + case when 1 = 1 then 1 end || 'x'", "2x"},
      {"'a' || -1 || 2 * -1", "a-1-2"},
      // A CASE is an operand of || as any other, with chains of its own inside.
      {"'a' || case when 1 = 1 then 'b' end", "ab"},
      {"case when 1 = 1 then 'b' end || 'x'", "bx"},
      {"'a' || case when 1 = 0 then 'b' end || 'c'", "ac"},
      {"'a' || case when 'b' || 'c' = 'bc' then 'd' || case when 1 = 1 then 'e' end end", "ade"},
      // A literal read as a number keeps apart from the word written against it.
      {"(select count(*) from dual where 2 between'1'and'3')", qlonglong(1)},
      {"to_char(-1.5)", "-1,5"},
      {"to_char(1e100)", "1E+100"},
      {"lpad(2.5, 5, '*')", "**2,5"},
      {"(select count(*) from dual where 12.5 like '12,%')", qlonglong(1)},
      // FM drops the zeros that end the decimals of the 9s, not of the 0s.
      {"to_char(1.5, 'FM9999D99')", "1,5"},
      {"to_char(1.5, 'FM9990D00')", "1,50"},
      {"to_char(1234.5, 'FM9G990D99')", "1.234,5"},
      {"to_char(1, 'FM9990D99')", "1,"},
      // MOD on the decimals the server holds.
      {"mod(1, 0.1)", qlonglong(0)},
      {"mod(0.3, 0.1)", qlonglong(0)},
      {"mod(-7.5, 2)", -1.5},
      {"mod(10, 3)", qlonglong(1)},
      {"mod(5.5, 0)", 5.5},
      // Case letter by letter.
      {"upper('ß')", "ß"},
      {"upper('straße ação')", "STRAßE AÇÃO"},
      {"lower('AÇÃO')", "ação"},
      {"(select count(*) from dual where '10%' like '10\\%' escape '\\')", qlonglong(1)},
      {"(select count(*) from dual where 'a\\' like 'a\\\\' escape '\\')", qlonglong(1)},
  };
  auto c = zdb::erp::openMemory("ana");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql);
    QString error;
    const QVariant v = typed(*c, QStringLiteral("select %1 from dual").arg(k.sql), &error);
    EXPECT_EQ(error.toStdString(), "");
    EXPECT_EQ(v, k.expected) << v.toString().toStdString();
  }
}

// Every mistake is told by its own code, in the clerk's words; none as an internal error.
TEST(Dialect, NoMistakeReachesTheClerkAsAnInternalError) {
  const auto nested = [](const char* open, const char* close, int depth) {
    return QString(open).repeated(depth) + "1" + QString(close).repeated(depth);
  };
  QStringList terms;
  for (int i = 0; i < 1200; ++i)
    terms << QStringLiteral("codigo_equipe_venda = %1").arg(i);
  const struct {
    QString sql;
    const char* shown;
  } cases[] = {
      {"select 1 from dual where row_number() over (order by 1) = 1",
       "ORA-30483: funções de janela não são permitidas aqui"},
      {"select 1 from zelta_ven.equipe_venda where count(*) > 1",
       "ORA-00934: a função de grupo não é permitida aqui"},
      {"select substr('abc') from dual", "ORA-00909: número inválido de argumentos (SUBSTR)"},
      {"select substr('a'" + QString(", 1").repeated(40) + ") from dual",
       "ORA-00909: número inválido de argumentos (SUBSTR)"},
      // The server has no X'..' literal: X is a name.
      {"select case when x'31' = 1 then 'y' else 'n' end from dual",
       "ORA-00904: \"X\": identificador inválido"},
      {"select nvl(x'', 'n') from dual", "ORA-00904: \"X\": identificador inválido"},
      // What || wrote, then met by + or -, is read as a number.
      {"select 'x' || 1 + 1 from dual", "ORA-01722: número inválido"},
      {"select 'a' || 1 + 2 || 'b' from dual", "ORA-01722: número inválido"},
      {"select 1 from zelta_ven.equipe_venda where " + terms.join(" OR "),
       "ORA-03001: recurso não implementado"},
      {"select " + nested("abs(", ")", 40) + " from dual", "ORA-03001: recurso não implementado"},
      {"select " + nested("(", ")", 150) + " from dual", "ORA-03001: recurso não implementado"},
      {"select " + nested("case when 1 = 1 then ", " end", 30) + " from dual",
       "ORA-03001: recurso não implementado"},
      {"select * from json_each('[1]')", "ORA-03001: recurso não implementado (JSON_EACH)"},
      {"select * from json_tree('[1]')", "ORA-03001: recurso não implementado (JSON_TREE)"},
      {"select * from fts3tokenize('simple')",
       "ORA-03001: recurso não implementado (FTS3TOKENIZE)"},
      {"select * from dbstat", "ORA-00942: a tabela ou view não existe (DBSTAT)"},
      {"select * from sqlite_stmt", "ORA-00942: a tabela ou view não existe (SQLITE_STMT)"},
      {"select * from pragma_table_info('EQUIPE_VENDA')",
       "ORA-03001: recurso não implementado (PRAGMA_TABLE_INFO)"},
      {"select 1 from dual where 'x' like 'x' escape 'ab'",
       "ORA-01425: o caractere de escape deve ser uma string de caracteres de comprimento 1"},
      {"select 1 from dual where 'ab' like 'a\\b' escape '\\'",
       "ORA-01424: caractere ausente ou inválido após o caractere de escape"},
      {"select 1 from dual where 'a' like 'a\\' escape '\\'",
       "ORA-01424: caractere ausente ou inválido após o caractere de escape"},
      {"select instr('banana', 'an', 1, 0) from dual",
       "ORA-01428: o argumento '0' está fora da faixa"},
      {"select trim('xy' from 'xa') from dual",
       "ORA-30001: o conjunto de corte deve ter apenas um caractere"},
      {"select 1e125 * 100 from dual", "ORA-01426: estouro numérico"},
      {"select 1e100 * 1e100 from dual", "ORA-01426: estouro numérico"},
  };
  auto c = zdb::erp::openFixture({"teams"}, "ana");
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sql.left(80).toStdString());
    QString error;
    typed(*c, k.sql, &error);
    EXPECT_EQ(zdb::erp::inPortuguese(error).toStdString(), k.shown) << error.toStdString();
  }
  QString error;
  EXPECT_EQ(typed(*c, "select 9e125 * 1 from dual", &error), 9e125) << error.toStdString();
  const struct {
    const char* sql;
    const char* shown;
  } writes[] = {
      // A column the table lacks, in an INSERT as in a query.
      {"insert into zelta_ven.equipe_venda (id_equipe_venda, nada) values (900, 1)",
       "ORA-00904: \"NADA\": identificador inválido"},
      // A duplicate names the constraint it met: the unique index, the primary key.
      {"insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
       "select 900, codigo_equipe_venda, 'x' from zelta_ven.equipe_venda where rownum = 1",
       "ORA-00001: restrição exclusiva (ZELTA_VEN.UK_EQUIPE_VENDA_CODIGO) violada"},
      {"insert into zelta_ven.equipe_venda (id_equipe_venda, codigo_equipe_venda, descricao) "
       "select id_equipe_venda, 99999, 'x' from zelta_ven.equipe_venda where rownum = 1",
       "ORA-00001: restrição exclusiva (ZELTA_VEN.PK_EQUIPE_VENDA) violada"},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.sql);
    try {
      c->execute(w.sql);
      ADD_FAILURE() << "written";
    } catch (const zdb::Error& e) {
      EXPECT_EQ(zdb::erp::inPortuguese(e.message()).toStdString(), w.shown)
          << e.message().toStdString();
    }
  }
}

// Memory running out mid-statement is the server's own error, and the session goes on.
TEST(Dialect, RunningOutOfMemoryIsToldAndLosesNothing) {
  auto c = zdb::erp::openMemory("ana");
  c->executeScript(
      "CREATE TABLE GRANDE (X BLOB); INSERT INTO GRANDE VALUES "
      "(zeroblob(20000000))");
  const sqlite3_int64 before = sqlite3_hard_heap_limit64(-1);
  sqlite3_hard_heap_limit64(sqlite3_memory_used() + 8 * 1024 * 1024);
  QString error;
  try {
    c->scalar("select length(upper(x)) from zelta.grande");
  } catch (const zdb::Error& e) {
    error = e.message();
  }
  sqlite3_hard_heap_limit64(before);
  EXPECT_EQ(zdb::erp::inPortuguese(error).toStdString(),
            "ORA-04030: memória insuficiente no processo")
      << error.toStdString();
  EXPECT_EQ(c->scalar("select count(*) from dual").toInt(), 1);
}

}  // namespace
