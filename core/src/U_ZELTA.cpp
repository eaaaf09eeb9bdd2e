#include "core/U_ZELTA.h"

#include "CoreStatements.h"
#include "db/TQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

enum class Coluna { Numero, Data, Caracter, Nenhuma };

Coluna colunaDoTipo(VarType type) {
  switch (type) {
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::UInt8:
      return Coluna::Numero;
    case VarType::Date:
      return Coluna::Data;
    case VarType::AnsiString:
    case VarType::UnicodeString:
      return Coluna::Caracter;
    default:
      return Coluna::Nenhuma;
  }
}

}  // namespace

QString NomeDaEmpresa(double codigoEmpresa) {
  if (codigoEmpresa <= 0) return QStringLiteral("<Todas>");
  TQuery q;
  q.SetDatabaseName(kDataBase);
  q.SQL().Add(QString::fromUtf8(kSqlNomeDaEmpresa));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigoEmpresa);
  q.Open();
  return UpperCase(q.FieldByName(QStringLiteral("NOME")).AsString());
}

namespace {

// The logo the query selects as a picture; none when there is none or anything fails.
QImage leLogotipo(TQuery& q) {
  try {
    q.Open();
    if (q.IsEmpty()) return {};
    TField& logo = q.FieldByName(QStringLiteral("LOGOTIPO"));
    if (logo.IsNull()) return {};
    QImage image;
    image.loadFromData(logo.AsBytes());
    return image;
  } catch (...) {
    // A missing logo never stops a report.
    return {};
  }
}

}  // namespace

QImage LogotipoEmpresa() {
  TQuery q;
  q.SetDatabaseName(kDataBase);
  q.SQL().SetText(QString::fromUtf8(kSqlLogotipoEmpresa));
  return leLogotipo(q);
}

QImage LogotipoEmpresa(double codigoEmpresa) {
  TQuery q;
  q.SetDatabaseName(kDataBase);
  q.SQL().SetText(QString::fromUtf8(kSqlLogotipoEmpresaCodigo));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigoEmpresa);
  return leLogotipo(q);
}

Variant EmpresaAtual() {
  TQuery q;
  q.SetDatabaseName(kDataBase);
  q.SQL().Add(QString::fromUtf8(kSqlEmpresaAtual));
  q.Open();
  return Variant(int32_t(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger()));
}

TDateTime DataHoraServidor() {
  TQuery q;
  q.SetDatabaseName(kDataBase);
  q.SQL().Add(QString::fromUtf8(kSqlDataHoraServidor));
  q.Open();
  return q.FieldByName(QStringLiteral("Data")).AsDateTime();
}

void LimpaClausulaIn(int chave) {
  TQuery q;
  q.SetDatabaseName(kDataBase);
  q.SQL().Add(QString::fromUtf8(kSqlLimpaClausulaIn));
  q.ParamByName(QStringLiteral("Chave")).SetAsInteger(chave);
  q.ExecSQL();
}

void InsereClausulaIn(int chave, const Variant& valor) {
  QString coluna;
  switch (colunaDoTipo(valor.Type())) {
    case Coluna::Numero:
      coluna = QStringLiteral("NUMERO ) ");
      break;
    case Coluna::Data:
      coluna = QStringLiteral("DATA )");
      break;
    case Coluna::Caracter:
      coluna = QStringLiteral("CARACTER ) ");
      break;
    case Coluna::Nenhuma:
      throw Exception(QStringLiteral("Tipo de dado inválido!"));
  }
  TQuery q;
  q.SetDatabaseName(kDataBase);
  // The column stands on a line of its own, between the statement's first and last line.
  q.SQL().SetText(QString::fromUtf8(kSqlInsereClausulaIn).arg(coluna));
  q.ParamByName(QStringLiteral("CHAVE")).SetAsInteger(chave);
  q.ParamByName(QStringLiteral("DADOS")).SetAsString(VarToStr(valor));
  q.ExecSQL();
}

QString LeParametrosSessao() {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("data_base"));
  q.SQL().Add(QString::fromUtf8(kSqlLeParametrosSessao));
  q.Open();
  QString text;
  for (q.First(); !q.Eof(); q.Next()) {
    QString name = q.FieldByName(QStringLiteral("NAME")).AsString();
    name.remove(QStringLiteral("*BDE*"));
    text +=
        name + u'=' + q.FieldByName(QStringLiteral("C_VALUE")).AsString() + QStringLiteral("\r\n");
  }
  q.Close();
  q.SQL().Clear();
  q.SQL().Add(QString::fromUtf8(kSqlApagaParametrosSessao));
  q.ExecSQL();
  return text;
}
