// zelta_fin.pkg_conta_corrente_agente.ppl_ven111_recebido: what was received in a period and
// the commission due, as rows of the commission report's union.
//
// Visibility is the invoiced half's: only orders of the database user's sales teams
// (ZELTA_VEN.EQUIPE_VENDA_USUARIO through ZELTA_RH.FUNCIONARIO), and of those, when the user
// may not see the team's orders (VISUALIZA_PEDIDO_EQUIPE <> 1), only orders whose agent is the
// user himself (or, for an agent without employee record, that he typed).
#include "Internal.h"

namespace zdb::erp {

namespace {

constexpr int kColumns = 15;
constexpr int kArgs = 5;

const char* const kSchema =
    "CREATE TABLE x(codigo_equipe_venda INTEGER, descricao_equipe_venda VARCHAR2(60), "
    "codigo_representante INTEGER, nome_representante VARCHAR2(100), aliquota_comissao REAL, "
    "sequencial_pedido INTEGER, sequencial_tabela_preco INTEGER, numero_tabela INTEGER, "
    "quantidade_faturado REAL, peso_faturado REAL, quantidade_recebido REAL, peso_recebido "
    "REAL, valor_faturado REAL, valor_recebido REAL, valor_comissao REAL, "
    "p_empresa HIDDEN, p_representante HIDDEN, p_data_inicial HIDDEN, p_data_final HIDDEN, "
    "p_filtrar_equipe HIDDEN)";

}  // namespace

// ?1 company, ?2 agent (0 all), ?3 first day, ?4 last day, ?5 team filter (key 10); the
// columns named as the function's, so the adapter can also put the query in place of a call.
// SQLite's text: the tables by their names in the one file, without their schemas.
extern const char kVen111Recebido[] =
    "SELECT e.CODIGO_EQUIPE_VENDA codigo_equipe_venda, e.DESCRICAO descricao_equipe_venda, "
    "pd.CODIGO_REPRESENTANTE codigo_representante, rp.RAZAO_SOCIAL nome_representante, "
    "cc.ALIQUOTA_COMISSAO aliquota_comissao, pd.SEQUENCIAL_PEDIDO sequencial_pedido, "
    "tp.SEQUENCIAL_TABELA_PRECO sequencial_tabela_preco, tp.NUMERO_TABELA numero_tabela, "
    "0 quantidade_faturado, 0 peso_faturado, "
    "ifnull(cc.QUANTIDADE_RECEBIDO, 0) quantidade_recebido, "
    "ifnull(cc.PESO_RECEBIDO, 0) peso_recebido, 0 valor_faturado, "
    "ifnull(cc.VALOR_RECEBIDO, 0) valor_recebido, "
    "ifnull(cc.VALOR_COMISSAO, 0) valor_comissao "
    "FROM CONTA_CORRENTE_AGENTE cc "
    "JOIN PEDIDO pd ON pd.SEQUENCIAL_PEDIDO = cc.SEQUENCIAL_PEDIDO "
    "JOIN REPRESENTANTE rp ON rp.CODIGO_REPRESENTANTE = pd.CODIGO_REPRESENTANTE "
    "JOIN TABELA_PRECO tp "
    "ON tp.SEQUENCIAL_TABELA_PRECO = ifnull(cc.SEQUENCIAL_TABELA_PRECO, "
    "pd.SEQUENCIAL_TABELA_PRECO) "
    "JOIN (SELECT evu.ID_EQUIPE_VENDA, evu.VISUALIZA_PEDIDO_EQUIPE "
    "FROM FUNCIONARIO f "
    "JOIN EQUIPE_VENDA_USUARIO evu ON evu.USERNAME = f.USERNAME "
    "WHERE f.USERNAME = zdb_user()) fu ON fu.ID_EQUIPE_VENDA = pd.ID_EQUIPE_VENDA "
    "JOIN EQUIPE_VENDA e ON e.ID_EQUIPE_VENDA = fu.ID_EQUIPE_VENDA "
    "LEFT JOIN FUNCIONARIO fr ON fr.ID_ENTIDADE = rp.ID_ENTIDADE "
    "WHERE cc.CODIGO_EMPRESA = ?1 AND pd.CODIGO_EMPRESA = ?1 "
    "AND (?2 = 0 OR pd.CODIGO_REPRESENTANTE = ?2) "
    "AND cc.DATA_RECEBIMENTO >= substr(?3, 1, 10) "
    "AND cc.DATA_RECEBIMENTO < date(substr(?4, 1, 10), '+1 day') "
    "AND ifnull(fr.USERNAME, pd.USUARIO_DIGITACAO) = "
    "CASE WHEN fu.VISUALIZA_PEDIDO_EQUIPE IS 1 "
    "THEN ifnull(fr.USERNAME, pd.USUARIO_DIGITACAO) ELSE zdb_user() END "
    "AND (?5 = 0 OR (?5 = 1 AND e.CODIGO_EQUIPE_VENDA IN "
    "(SELECT to_number(c.CARACTER) FROM temp.CLAUSULA_IN c WHERE c.CHAVE = 10)))";

namespace {

struct Table {
  sqlite3_vtab base{};
  sqlite3* db = nullptr;
};

// Rows are stepped from the inner statement as the outer query asks for them.
struct Cursor {
  sqlite3_vtab_cursor base{};
  sqlite3_stmt* st = nullptr;
  bool eof = true;
};

int xConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**) {
  const int rc = sqlite3_declare_vtab(db, kSchema);
  if (rc != SQLITE_OK) return rc;
  auto* t = new Table;
  t->db = db;
  *out = &t->base;
  return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab* v) {
  delete reinterpret_cast<Table*>(v);
  return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
  int seen = 0;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    const int arg = c.iColumn - kColumns;
    if (arg < 0 || arg >= kArgs) continue;
    if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) return SQLITE_CONSTRAINT;
    info->aConstraintUsage[i].argvIndex = arg + 1;
    info->aConstraintUsage[i].omit = 1;
    seen |= 1 << arg;
  }
  if (seen != (1 << kArgs) - 1) return SQLITE_CONSTRAINT;
  info->estimatedCost = 1000;
  info->estimatedRows = 1000;
  return SQLITE_OK;
}

int xOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  *out = &(new Cursor)->base;
  return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor* c) {
  auto* cur = reinterpret_cast<Cursor*>(c);
  sqlite3_finalize(cur->st);
  delete cur;
  return SQLITE_OK;
}

int stepCursor(Cursor* cur) {
  const int rc = sqlite3_step(cur->st);
  cur->eof = rc != SQLITE_ROW;
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return SQLITE_OK;
  auto* t = reinterpret_cast<Table*>(cur->base.pVtab);
  sqlite3_free(t->base.zErrMsg);
  t->base.zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
  return rc;
}

int xFilter(sqlite3_vtab_cursor* c, int, const char*, int argc, sqlite3_value** argv) {
  auto* cur = reinterpret_cast<Cursor*>(c);
  auto* t = reinterpret_cast<Table*>(c->pVtab);
  if (!cur->st) {
    const int rc = sqlite3_prepare_v3(t->db, kVen111Recebido, -1, SQLITE_PREPARE_PERSISTENT,
                                      &cur->st, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_free(t->base.zErrMsg);
      t->base.zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(t->db));
      return rc;
    }
  } else {
    sqlite3_reset(cur->st);
  }
  for (int i = 0; i < argc && i < kArgs; ++i)
    sqlite3_bind_value(cur->st, i + 1, argv[i]);
  return stepCursor(cur);
}

int xNext(sqlite3_vtab_cursor* c) {
  return stepCursor(reinterpret_cast<Cursor*>(c));
}

int xEof(sqlite3_vtab_cursor* c) {
  return reinterpret_cast<Cursor*>(c)->eof;
}

int xColumn(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int col) {
  auto* cur = reinterpret_cast<Cursor*>(c);
  if (col < kColumns)
    sqlite3_result_value(ctx, sqlite3_column_value(cur->st, col));
  else
    sqlite3_result_null(ctx);
  return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor*, sqlite3_int64* rowid) {
  *rowid = 0;
  return SQLITE_OK;
}

sqlite3_module makeModule() {
  sqlite3_module m{};
  m.iVersion = 0;
  m.xConnect = xConnect;  // eponymous only: no xCreate
  m.xBestIndex = xBestIndex;
  m.xDisconnect = xDisconnect;
  m.xOpen = xOpen;
  m.xClose = xClose;
  m.xFilter = xFilter;
  m.xNext = xNext;
  m.xEof = xEof;
  m.xColumn = xColumn;
  m.xRowid = xRowid;
  return m;
}

const sqlite3_module kModule = makeModule();

}  // namespace

void registerTableFunction(sqlite3* db, ConnectionData*) {
  sqlite3_create_module_v2(db, "zdb_ppl_ven111_recebido", &kModule, nullptr, nullptr);
}

}  // namespace zdb::erp
