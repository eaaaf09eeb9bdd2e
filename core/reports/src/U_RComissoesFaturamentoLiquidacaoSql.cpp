#include "reports/U_RComissoesFaturamentoLiquidacaoSql.h"

#include "Ven111Statements.h"

namespace {

// One entry per line, as the statement file holds it.
TStringList linhas(const char* texto) {
  TStringList sql;
  for (const QString& linha : QString::fromUtf8(texto).split(u'\n'))
    sql.Add(linha);
  return sql;
}

}  // namespace

TStringList SqlEmpresa() {
  return linhas(kSqlQ_Empresa);
}

TStringList SqlRelatorio() {
  return linhas(kSqlQ_Relatorio);
}

TStringList SqlResumo() {
  return linhas(kSqlQResumo);
}
