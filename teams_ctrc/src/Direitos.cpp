/*
 * Reads the user's NO_ flags and refuses the operations they forbid. The flags are denials:
 * LeDireitos fills a TDireitos and marks it Lidos, and ExigeDireito throws if it is not marked or
 * the matching flag is set.
 */
#include "teams_ctrc/Direitos.h"

#include "TeamsStatements.h"
#include "db/TQuery.h"
#include "rtl/Exceptions.h"

const QString SQL_DIREITOS = QString::fromUtf8(kSqlSQL_DIREITOS);

bool DireitoNegado(const Variant& valor) {
  // A null, empty or non-numeric flag denies nothing; only exactly 1 does, so 2 does not.
  if (valor.IsNull() || valor.IsEmpty()) return false;
  if (!valor.IsNumeric()) return false;
  return valor.AsDouble() == 1.0;
}

TDireitos LeDireitos() {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(SQL_DIREITOS);
  q.Open();
  TDireitos d;
  d.NO_Insert = DireitoNegado(q.FieldValues(QStringLiteral("NO_INSERT")));
  d.NO_Update = DireitoNegado(q.FieldValues(QStringLiteral("NO_UPDATE")));
  d.NO_Delete = DireitoNegado(q.FieldValues(QStringLiteral("NO_DELETE")));
  d.Lidos = true;
  return d;
}

void ExigeDireito(const TDireitos& direitos, TOperacao operacao) {
  if (!direitos.Lidos)
    throw Exception(
        QStringLiteral("As permissões do usuário não foram lidas; a operação não está "
                       "disponível."));
  const struct {
    bool negado;
    const char* texto;
  } casos[] = {{direitos.NO_Insert, "incluir"},
               {direitos.NO_Update, "alterar"},
               {direitos.NO_Delete, "excluir"}};
  // The operation's number is the index, so TOperacao must keep the order insert, update, delete.
  const auto& c = casos[int(operacao)];
  if (c.negado)
    throw Exception(QStringLiteral("Usuário sem permissão para %1 registros nesta tela.")
                        .arg(QString::fromLatin1(c.texto)));
}
