#include <QRegularExpression>

#include "CoreStatements.h"
#include "core/U_ZELTA.h"
#include "db/TQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

double ProximoSequencial(const QString& nome) {
  const QString sequencia = Trim(nome);
  const QString mensagem = QStringLiteral("Sequence %1 não existe!").arg(sequencia);
  // The name becomes part of the statement: only a plain or qualified identifier gets there.
  static const QRegularExpression identificador(
      QStringLiteral("^[A-Za-z][A-Za-z0-9_$#]*(\\.[A-Za-z][A-Za-z0-9_$#]*){0,2}$"));
  if (!identificador.match(sequencia).hasMatch())
    throw EDatabaseError(mensagem, QStringLiteral("nome de sequência inválido"));
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QString::fromUtf8(kSqlProximoSequencial).arg(sequencia));
  int64_t valor = 0;
  try {
    q.Open();
    valor = q.FieldByName(QStringLiteral("SEQUENCIAL")).AsLargeInt();
  } catch (const EDatabaseError& e) {
    // Only a sequence the server does not know is missing; a full disk, a lock or a failed
    // write is told as the server tells it.
    if (!e.Message.contains(QLatin1String("ORA-02289"))) throw;
    throw EDatabaseError(mensagem, e.Message);
  } catch (const Exception& e) {
    throw EDatabaseError(mensagem, e.Message);
  }
  // The routine answers a double: a key past its exact integers would come back as another.
  constexpr int64_t kExato = int64_t(1) << 53;
  if (valor > kExato || valor < -kExato)
    throw EDatabaseError(QStringLiteral("Sequence %1: o valor %2 passa do limite de %3.")
                             .arg(sequencia)
                             .arg(valor)
                             .arg(kExato));
  return double(valor);
}
