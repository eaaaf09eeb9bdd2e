// The ERP's packages, functions and procedures, registered on every connection.
#include <QRegularExpression>

#include "Internal.h"
#include "ServerErrors.h"
#include "zdb/Erp.h"

namespace zdb {

namespace erp {
extern const char kVen111Recebido[];  // TableFunction.cpp
}

namespace {

const ServerFunction kServerFunctions[] = {
    {"zelta.pkg_zelta.get_empresa", "zelta_pkg_zelta_get_empresa", ServerFunction::Scalar},
    {"zelta.pkg_zelta.set_empresa", "zelta_pkg_zelta_set_empresa", ServerFunction::Procedure},
    {"zelta.pkg_zelta.get_no_insert", "zelta_pkg_zelta_get_no_insert", ServerFunction::Scalar},
    {"zelta.pkg_zelta.get_no_update", "zelta_pkg_zelta_get_no_update", ServerFunction::Scalar},
    {"zelta.pkg_zelta.get_no_delete", "zelta_pkg_zelta_get_no_delete", ServerFunction::Scalar},
    {"zelta.pkg_erro.mensagem_erro", "zelta_pkg_erro_mensagem_erro", ServerFunction::Scalar},
    {"zelta_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
     "zelta_fis_pkg_inconsistencia_contabil_grava_inconsistencia", ServerFunction::Procedure},
    {"zelta_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
     "zelta_fis_pkg_inconsistencia_contabil_zera_inconsistencia", ServerFunction::Procedure},
    {"zelta.permissao_empresa", "zelta_permissao_empresa", ServerFunction::Scalar},
    {"zelta.set_nls_parameters", "zelta_set_nls_parameters", ServerFunction::Procedure},
    {"zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido", "zdb_ppl_ven111_recebido",
     ServerFunction::Table, erp::kVen111Recebido, 5},
};

}  // namespace

const ServerFunction* findServerFunction(const QString& lowerName) {
  for (const ServerFunction& f : kServerFunctions)
    if (lowerName == QLatin1String(f.oracleName)) return &f;
  return nullptr;
}

}  // namespace zdb

namespace zdb::erp {

void registerTableFunction(sqlite3* db, ConnectionData* cd);  // TableFunction.cpp

namespace {

ConnectionData* cdOf(sqlite3_context* ctx) {
  return connectionOf(ctx);
}

void resultError(sqlite3_context* ctx, const QString& msg) {
  const QByteArray b = msg.toUtf8();
  sqlite3_result_error(ctx, b.constData(), int(b.size()));
}

// Runs an internal statement with up to two text/number arguments; copies the first value.
// Its text is SQLite's: the tables by their names in the one file, without their schemas.
bool query(sqlite3* db, const char* sql, std::initializer_list<QVariant> args, sqlite3_context* ctx,
           bool resultFirst) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
    resultError(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
    return false;
  }
  int i = 1;
  for (const QVariant& a : args) {
    if (a.typeId() == QMetaType::QString) {
      const QByteArray b = a.toString().toUtf8();
      sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else if (a.isNull()) {
      sqlite3_bind_null(st, i);
    } else {
      sqlite3_bind_double(st, i, a.toDouble());
    }
    ++i;
  }
  int rc;
  bool row = false;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (resultFirst && !row) sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    row = true;
  }
  if (rc != SQLITE_DONE) {
    resultError(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(st);
    return false;
  }
  sqlite3_finalize(st);
  if (resultFirst && !row) sqlite3_result_null(ctx);
  return true;
}

void getEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
  const QVariant c = cdOf(ctx)->company;
  if (!c.isValid() || c.isNull()) return sqlite3_result_null(ctx);
  const double d = c.toDouble();
  if (d == qint64(d))
    sqlite3_result_int64(ctx, qint64(d));
  else
    sqlite3_result_double(ctx, d);
}

void setEmpresa(sqlite3_context* ctx, int, sqlite3_value** v) {
  ConnectionData* cd = cdOf(ctx);
  switch (sqlite3_value_type(v[0])) {
    case SQLITE_NULL:
      cd->company = QVariant();
      break;
    case SQLITE_INTEGER:
      cd->company = qlonglong(sqlite3_value_int64(v[0]));
      break;
    default: {
      const double d = sqlite3_value_double(v[0]);
      cd->company = d == qint64(d) ? QVariant(qlonglong(d)) : QVariant(d);
    }
  }
  sqlite3_result_null(ctx);
}

void setting(sqlite3_context* ctx, const char* name) {
  query(cdOf(ctx)->db, "SELECT VALOR FROM PKG_ZELTA_PARAMETRO WHERE NOME = ?1",
        {QString::fromLatin1(name)}, ctx, true);
}
void getNoInsert(sqlite3_context* ctx, int, sqlite3_value**) {
  setting(ctx, "NO_INSERT");
}
void getNoUpdate(sqlite3_context* ctx, int, sqlite3_value**) {
  setting(ctx, "NO_UPDATE");
}
void getNoDelete(sqlite3_context* ctx, int, sqlite3_value**) {
  setting(ctx, "NO_DELETE");
}

void mensagemErro(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const QString msg = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
  sqlite3* db = cdOf(ctx)->db;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT MENSAGEM FROM ERRO_TRADUCAO WHERE ?1 LIKE PADRAO ORDER BY ORDEM "
                     "LIMIT 1",
                     -1, &st, nullptr);
  const QByteArray b = msg.toUtf8();
  sqlite3_bind_text(st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
  if (st && sqlite3_step(st) == SQLITE_ROW) {
    sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    sqlite3_finalize(st);
    return;
  }
  sqlite3_finalize(st);
  // No row for it: an application error's text is the application's own, without its code;
  // the engine's errors come in the session's language.
  static const QRegularExpression applicationError(QStringLiteral("^ORA-20\\d{3}: "));
  QString out = msg;
  if (out.contains(applicationError))
    out.remove(applicationError);
  else
    out = erp::inPortuguese(msg);
  resultText(ctx, out);
}

void gravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
  if (query(cdOf(ctx)->db,
            "INSERT INTO INCONSISTENCIA_CONTABILIZACAO "
            "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
            "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
            "FROM INCONSISTENCIA_PENDENTE ORDER BY rowid",
            {}, ctx, false))
    sqlite3_result_null(ctx);
}

void zeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
  if (query(cdOf(ctx)->db, "DELETE FROM INCONSISTENCIA_PENDENTE", {}, ctx, false))
    sqlite3_result_null(ctx);
}

void permissaoEmpresa(sqlite3_context* ctx, int, sqlite3_value** v) {
  if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_int(ctx, 0);
  ConnectionData* cd = cdOf(ctx);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(cd->db,
                     "SELECT 1 FROM PERMISSAO_EMPRESA_USUARIO WHERE USERNAME = ?1 AND "
                     "CODIGO_EMPRESA = ?2",
                     -1, &st, nullptr);
  const QByteArray u = cd->user.toUtf8();
  sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  sqlite3_bind_value(st, 2, v[0]);
  const bool ok = st && sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  sqlite3_result_int(ctx, ok ? 1 : 0);
}

void setNlsParameters(sqlite3_context* ctx, int, sqlite3_value**) {
  cdOf(ctx)->format = SessionFormat{};  // the ERP's: pt-BR separators, dd/mm/yyyy
  sqlite3_result_null(ctx);
}

// Internal: fixtures and the demo generator move sequences past the keys they insert.
void setval(sqlite3_context* ctx, int, sqlite3_value** v) {
  const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
  if (!SequenceStore::known(name))
    return resultError(ctx, serverError(ServerError::SequenceMissing).message());
  cdOf(ctx)->sequences->set(name, sqlite3_value_int64(v[1]));
  sqlite3_result_null(ctx);
}

struct Def {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool pure;  // only reads: allowed in interactive statements
};
const Def kDefs[] = {
    {"zelta_pkg_zelta_get_empresa", 0, getEmpresa, true},
    {"zelta_pkg_zelta_set_empresa", 1, setEmpresa, false},
    {"zelta_pkg_zelta_get_no_insert", 0, getNoInsert, true},
    {"zelta_pkg_zelta_get_no_update", 0, getNoUpdate, true},
    {"zelta_pkg_zelta_get_no_delete", 0, getNoDelete, true},
    {"zelta_pkg_erro_mensagem_erro", 1, mensagemErro, true},
    {"zelta_fis_pkg_inconsistencia_contabil_grava_inconsistencia", 0, gravaInconsistencia, false},
    {"zelta_fis_pkg_inconsistencia_contabil_zera_inconsistencia", 0, zeraInconsistencia, false},
    {"zelta_permissao_empresa", 1, permissaoEmpresa, true},
    {"zelta_set_nls_parameters", 0, setNlsParameters, false},
    {"zdb_setval", 2, setval, false},
};

}  // namespace

void registerServerObjects(sqlite3* db, ConnectionData* cd) {
  for (const Def& d : kDefs)
    createFunction(db, d.name, d.args, SQLITE_UTF8, cd, d.fn, d.pure);
  registerTableFunction(db, cd);
}

}  // namespace zdb::erp
