// Demo data: a few meat-packing companies, their sales teams and a few months of orders.
#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QVarLengthArray>
#include <cmath>
#include <optional>
#include <utility>

#include "Internal.h"
#include "zdb/Erp.h"

namespace zdb::erp {

namespace {

// A prepared raw insert, bound positionally. Its text is SQLite's: the tables by their names
// in the one file, without their schemas.
class Insert {
 public:
  // A failed prepare leaves st_ null, so nothing is left to finalize. SQLite keeps its own copy of
  // the text, so `sql` need only last for this call.
  Insert(ConnectionData* cd, const char* sql) : cd_(cd) {
    if (sqlite3_prepare_v2(cd->db, sql, -1, &st_, nullptr) != SQLITE_OK)
      cd->fail(SQLITE_ERROR, QString::fromUtf8(sql));
  }
  // Finalizing a null statement does nothing. The object must be gone before its connection
  // closes.
  ~Insert() { sqlite3_finalize(st_); }
  // A copy would hold the same statement and finalize it a second time.
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;

  void operator()(std::initializer_list<QVariant> values) { row(values); }

  // Binds the values to the marks in order, runs the statement once and leaves it ready for the
  // next row. Give as many values as the statement has marks: a reset keeps the old bindings, so a
  // mark left out would take the previous row's value. The tables' triggers fire here as for any
  // other write, so a row they refuse ends in the throw below.
  template <class Values>
  void row(const Values& values) {
    // SQLite numbers its parameters from 1.
    int i = 1;
    for (const QVariant& v : values)
      bind(i++, v);
    if (sqlite3_step(st_) != SQLITE_DONE) {
      // Built before the reset, which is itself a call on the connection and could change the
      // error state that is read here.
      const Error e =
          mapSqliteError(cd_->db, sqlite3_errcode(cd_->db), QString::fromUtf8(sqlite3_sql(st_)));
      sqlite3_reset(st_);
      throw e;
    }
    // Without this the next row's binds would be refused, since SQLite takes no new values on a
    // statement that has run and not been reset.
    sqlite3_reset(st_);
  }

 private:
  // The variant's type picks the storage class. Only int, qint64 and double go in as numbers;
  // another type, bool included, falls to the last branch and is stored as text, which is why the
  // callers write flags as 1 and 0.
  void bind(int i, const QVariant& v) {
    if (v.isNull()) {
      sqlite3_bind_null(st_, i);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
      sqlite3_bind_int64(st_, i, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
      sqlite3_bind_double(st_, i, v.toDouble());
    } else if (v.typeId() == QMetaType::QByteArray) {
      const QByteArray b = v.toByteArray();
      // SQLITE_TRANSIENT makes SQLite copy the bytes at once: `b` is gone when this block ends,
      // before the statement is stepped.
      sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
      // String literals arrive here too, as a QVariant made from a const char* holds a QString
      // read as UTF-8.
      const QByteArray b = v.toString().toUtf8();
      sqlite3_bind_text(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
  }
  ConnectionData* cd_;
  sqlite3_stmt* st_ = nullptr;
};

// An insert of named columns, prepared from the first row's names; every row names the same
// columns in the same order.
class NamedInsert {
 public:
  using Column = std::pair<const char*, QVariant>;
  // Nothing is prepared yet, so a wrong table or column name shows at the first row and not here.
  NamedInsert(ConnectionData* cd, const char* table) : cd_(cd), table_(table) {}

  // Only the values of later rows are used; their names are not compared with the first row's. A
  // row that names its columns in another order would therefore put values into the wrong columns
  // without an error.
  void operator()(std::initializer_list<Column> columns) {
    QVarLengthArray<QVariant, 64> values;
    for (const Column& c : columns)
      values.append(c.second);
    if (!insert_) {
      // Two columns A and B of table T give "INSERT INTO T (A, B) VALUES (?,?)". Columns not named
      // take their defaults.
      QByteArray names, marks;
      for (const Column& c : columns) {
        names += names.isEmpty() ? "" : ", ";
        names += c.first;
        marks += marks.isEmpty() ? "?" : ",?";
      }
      const QByteArray sql = "INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")";
      // Built in place, because an Insert can be neither copied nor moved.
      insert_.emplace(cd_, sql.constData());
    }
    insert_->row(values);
  }

 private:
  ConnectionData* cd_;
  QByteArray table_;
  // Empty until the first row, whose names decide the statement.
  std::optional<Insert> insert_;
};

// An invalid QVariant, which bind() writes as NULL. Being a QVariant, it can also stand as one arm
// of a conditional whose other arm holds a value.
const QVariant kNull;

// A small 24-bit BMP in the company's colours, as a logo.
QByteArray logo(int w, int h, quint32 rgbA, quint32 rgbB) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16,
  // while 64 pixels take 192 and need no padding.
  const int rowBytes = (w * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header. A 64 by 32 logo comes to 54 + 192
  // * 32 = 6198 bytes.
  const int size = 54 + rowBytes * h;
  QByteArray b(size, '\0');
  // BMP numbers are little-endian whatever the machine: 6198 (0x1836) is written 36 18 00 00.
  auto put32 = [&](int at, quint32 v) {
    for (int k = 0; k < 4; ++k)
      b[at + k] = char((v >> (8 * k)) & 0xff);
  };
  auto put16 = [&](int at, quint16 v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, quint32(size));
  // Where the pixels start, right after both headers; the next field is the info header's own
  // length.
  put32(10, 54);
  put32(14, 40);
  put32(18, quint32(w));
  // A positive height means the rows are stored from the bottom up, so y = 0 below is the lowest
  // row of the picture.
  put32(22, quint32(h));
  // One plane of 24 bits a pixel. The compression field after them keeps its zero, which means
  // uncompressed, and so do the resolution and palette fields.
  put16(26, 1);
  put16(28, 24);
  put32(34, quint32(rowBytes * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Squares of 8 pixels in alternating colours: the corner square (0, 0) is rgbB and its
      // neighbour at x = 8 is rgbA. A 64 by 32 logo has 8 by 4 of them.
      const quint32 c = ((x / 8 + y / 8) % 2) ? rgbA : rgbB;
      const int at = 54 + y * rowBytes + x * 3;
      // Pixels are stored blue, green, red, so 0x8b0000 is written 00 00 8b.
      b[at] = char(c & 0xff);
      b[at + 1] = char((c >> 8) & 0xff);
      b[at + 2] = char((c >> 16) & 0xff);
    }
  return b;
}

// Dates are bound as text in dateText's form; without an hour the text is of midnight.
QString day(const QDate& d, int h = 0, int m = 0) {
  return dateText(QDateTime(d, QTime(h, m)));
}

// The tables emptied before a fill. A table filled below must be listed here, since the fills use
// fixed keys and would otherwise meet the rows of an earlier run. ZELTA_SESSION and
// INCONSISTENCIA_CONTABILIZACAO are emptied and get no new rows.
const char* const kDemoTables[] = {"ZELTA_SESSION",
                                   "CONFIG_ZELTA",
                                   "PERMISSAO_EMPRESA_USUARIO",
                                   "EMPRESA",
                                   "INCONSISTENCIA_PENDENTE",
                                   "INCONSISTENCIA_CONTABILIZACAO",
                                   "FRETE_CTRC",
                                   "FUNCIONARIO",
                                   "V_ENTIDADE",
                                   "PARAMETROS",
                                   "EQUIPE_VENDA",
                                   "EQUIPE_VENDA_MEMBRO",
                                   "EQUIPE_VENDA_USUARIO",
                                   "TABELA_PRECO",
                                   "PRODUTO",
                                   "PEDIDO",
                                   "ITEM_PEDIDO",
                                   "ITEM_SAIDA_PRODUTO",
                                   "CLIENTE",
                                   "GRUPO_REGIAO_VENDA",
                                   "REGIAO_VENDA",
                                   "REPRESENTANTE",
                                   "ESPECIE_COBRANCA",
                                   "TITULO_RECEBER",
                                   "RELACIONAMENTO_TITULO_RECEBER",
                                   "PROPRIEDADE_RURAL",
                                   "CONTA_CORRENTE_AGENTE",
                                   "NOTA_SAIDA"};

// One entry becomes a row of V_ENTIDADE and one of REPRESENTANTE, joined by `entity`, and a row of
// FUNCIONARIO as well when it has a login.
struct Agent {
  int code;
  int entity;
  const char* name;
  const char* fantasy;
  const char* type;
  const char* user;  // employee login, or nullptr
};

// kTeams names its members by these codes, and the logins are written again in kTeamUsers and
// fillCompanies, so a change here must be made there too. Agent 110 is in no team and so gets no
// orders.
const Agent kAgents[] = {
    {101, 1001, "ANA PAULA FERREIRA", "ANA", "G", "ANA"},
    {102, 1002, "CARLOS EDUARDO SOUZA", "CARLOS", "V", "CARLOS"},
    {103, 1003, "JOÃO BATISTA LIMA", "JOÃO", "S", "JOAO"},
    {104, 1004, "MARIA HELENA COSTA REPRESENTAÇÕES", "MARIA HELENA", "R", nullptr},
    {105, 1005, "PEDRO ALVES MOREIRA", "PEDRO", "V", "PEDRO"},
    {106, 1006, "DISTRIBUIDORA CENTRO-OESTE LTDA", "DCO", "D", nullptr},
    {107, 1007, "LUCIANA MARTINS", "LUCIANA", "P", "LUCIANA"},
    {108, 1008, "ROBERTO SILVA ATACADO", "ROBERTO", "V", nullptr},
    {109, 1009, "FERNANDA ROCHA", "FERNANDA", "T", "FERNANDA"},
    {110, 1010, "GUSTAVO PEREIRA", "GUSTAVO", "O", nullptr},
};

// `group` is a key of GRUPO_REGIAO_VENDA, which fillTeams fills with 1 to 3.
struct Team {
  int id;
  int code;
  const char* name;
  int group;
  // An initializer_list only points at its numbers. Those in kTeams live as long as the table
  // because it is initialised in place; a Team filled by assigning a braced list to this member
  // would be left pointing at numbers already gone.
  std::initializer_list<int> members;
};

// Agent 101 is in two teams, so that agent's orders fall under either of them. No team may be
// empty: OrderWriter draws one member from the list.
const Team kTeams[] = {
    {1, 10, "EQUIPE SUL", 1, {101, 102, 103}},
    {2, 20, "EQUIPE NORTE", 2, {101, 104, 105}},
    {3, 30, "EQUIPE CENTRO-OESTE", 3, {106, 107}},
    {4, 5, "EQUIPE ATACADO", 1, {108, 109}},
};

struct TeamUser {
  int team;
  const char* user;
  // Kept as int because bind() would store a bool as text.
  int seesTeam;
};

// ANA sees her teams' orders; CARLOS only his own.
const TeamUser kTeamUsers[] = {{1, "ZELTA", 1},  {2, "ZELTA", 1},   {3, "ZELTA", 1},
                               {4, "ZELTA", 1},  {1, "ANA", 1},     {2, "ANA", 1},
                               {1, "CARLOS", 0}, {3, "LUCIANA", 0}, {4, "FERNANDA", 1}};

// `weight` is the nominal weight of one unit of quantity. `unit` decides what the price
// multiplies: the quantity for "U", otherwise the weight.
struct Product {
  const char* name;
  const char* unit;
  double price;
  double weight;
};

// A product's key is its position plus one, and orders pick products by position, so a new entry
// in the middle renumbers those after it.
const Product kProducts[] = {
    {"PICANHA BOVINA RESFRIADA KG", "K", 69.9, 1.2},
    {"ALCATRA BOVINA KG", "K", 42.5, 1.5},
    {"CONTRAFILÉ BOVINO KG", "K", 45.9, 1.8},
    {"COSTELA BOVINA KG", "K", 24.9, 3.0},
    {"FRALDINHA BOVINA KG", "K", 38.0, 1.1},
    {"CARNE MOÍDA PATINHO KG", "K", 32.9, 1.0},
    {"LINGUIÇA TOSCANA CX 5KG", "U", 79.5, 5.0},
    {"HAMBÚRGUER BOVINO CX 36UN", "U", 54.0, 4.3},
    {"CHARQUE PONTA DE AGULHA PCT 500G", "U", 18.9, 0.5},
    {"MIÚDOS BOVINOS CX 10KG", "U", 65.0, 10.0},
    {"FÍGADO BOVINO KG", "K", 14.5, 1.0},
    {"CUPIM BOVINO KG", "K", 36.9, 2.2},
};
// Must stay at 10 or more: an order takes ten products in a row, wrapping at the end, and with
// fewer it would hold the same product twice.
constexpr int kProductCount = int(std::size(kProducts));

// fillCatalogue picks from these with a written-out 6, and from the cities with a 5, as
// FreightWriter does too. An added entry is not used until those numbers change, and a removed one
// would be read past the end.
const char* const kClientNames[] = {"SUPERMERCADO", "AÇOUGUE",      "CASA DE CARNES",
                                    "RESTAURANTE",  "CHURRASCARIA", "MERCADO"};
const char* const kCities[][2] = {{"CAMPO GRANDE", "MS"},
                                  {"DOURADOS", "MS"},
                                  {"CUIABÁ", "MT"},
                                  {"GOIÂNIA", "GO"},
                                  {"SÃO PAULO", "SP"}};
// Used both to create the clients and to draw one for an order, so an order's client is one that
// exists.
constexpr int kClientCount = 60;

// Rows only: the tables and their triggers stay. The seed's parent-key triggers watch inserts and
// updates, so they do not hold back a team deleted before its members.
void clearTables(ConnectionData* cd) {
  for (const char* t : kDemoTables)
    cd->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)).toUtf8().constData());
}

// The system's name, the companies with their logos and who may work in which.
void fillCompanies(ConnectionData* cd) {
  cd->exec("INSERT INTO CONFIG_ZELTA VALUES (1, 'ZELTA - Sistemas Corporativos')");
  // Without column names an insert must give a value for each column in the table's order, so a
  // column added to one of these tables has to be added here.
  Insert empresa(cd, "INSERT INTO EMPRESA VALUES (?,?,?,?,?,?,?,?)");
  empresa({1, "ZELTA ALIMENTOS LTDA", "ZELTA", "12.345.678/0001-90", "AV. DAS INDÚSTRIAS, 1000",
           "CAMPO GRANDE", "MS", logo(64, 32, 0x8b0000, 0xffffff)});
  empresa({2, "FRIGORÍFICO NORVEX S.A.", "NORVEX", "23.456.789/0001-01", "ROD. BR-163, KM 12",
           "DOURADOS", "MS", logo(64, 32, 0x004080, 0xffd700)});
  empresa({3, "MIRAVELO CARNES LTDA", "MIRAVELO", "34.567.890/0001-12", "RUA DO COMÉRCIO, 45",
           "GOIÂNIA", "GO", logo(48, 24, 0x006400, 0xffffff)});
  Insert parametros(cd, "INSERT INTO PARAMETROS VALUES (?,?)");
  parametros({1, 1});
  parametros({2, 0});
  Insert permissao(cd, "INSERT INTO PERMISSAO_EMPRESA_USUARIO VALUES (?,?)");
  // ZELTA may work in the three companies, the others in company 1, and ANA also in company 2.
  // Orders and freight bills are made for companies 1 and 2 only.
  for (int c : {1, 2, 3})
    permissao({"ZELTA", c});
  // BEATRIZ types most of company 1's orders.
  for (const char* u : {"ANA", "CARLOS", "JOAO", "PEDRO", "LUCIANA", "FERNANDA", "BEATRIZ"})
    permissao({u, 1});
  permissao({"ANA", 2});
}

// The sales agents, their entities and the employees who log in.
void fillAgents(ConnectionData* cd) {
  Insert entidade(cd, "INSERT INTO V_ENTIDADE VALUES (?,?,?,?)");
  Insert representante(cd, "INSERT INTO REPRESENTANTE VALUES (?,?,?,?,?,?,?,?,?)");
  Insert funcionario(cd, "INSERT INTO FUNCIONARIO VALUES (?,?,?,?)");
  // Counts rows written, not agents: ZELTA is 1, the agents with a login follow from 2, and those
  // without one leave no gap.
  int fid = 1;
  funcionario({fid++, kNull, "ZELTA", "ADMINISTRADOR DO SISTEMA"});
  for (const Agent& a : kAgents) {
    // The number is put together from the agent's codes: agent 101 of entity 1001 gets 101.1.4-00,
    // as 101 % 97 is 4.
    entidade({a.entity, a.name,
              QStringLiteral("%1.%2.%3-00").arg(a.code).arg(a.entity % 1000).arg(a.code % 97),
              "F"});
    // The phones come from the code as well, padded with zeros to a fixed width: agent 101's
    // landlines end in 0707 and 0708, and the mobile's middle part is 131 (3131 % 1000). The mail
    // name is the short name in lower case without blanks.
    representante({a.code, a.entity, a.name, a.fantasy, a.type,
                   // Landlines (DD) NNNN-NNNN, mobiles (DD) 9NNNN-NNNN.
                   QStringLiteral("(67) 3321-%1").arg(a.code * 7, 4, 10, QChar(u'0')),
                   QStringLiteral("(67) 3321-%1").arg(a.code * 7 + 1, 4, 10, QChar(u'0')),
                   QStringLiteral("(67) 99%1-%2")
                       .arg(a.code * 31 % 1000, 3, 10, QChar(u'0'))
                       .arg(a.code, 4, 10, QChar(u'0')),
                   QStringLiteral("%1@zelta.com.br")
                       .arg(QString::fromUtf8(a.fantasy).toLower().remove(u' '))});
    if (a.user) funcionario({fid++, a.entity, a.user, a.name});
  }
  // BEATRIZ is no agent; OrderWriter names her as the typist unless it draws the agent's own
  // login.
  funcionario({fid++, 2001, "BEATRIZ", "BEATRIZ NUNES (FATURAMENTO)"});
}

// Regions, the sales teams with their members and the users who see their orders, and the
// sequences that the team register draws its keys from.
void fillTeams(ConnectionData* cd) {
  Insert grupo(cd, "INSERT INTO GRUPO_REGIAO_VENDA VALUES (?,?)");
  grupo({1, "SUL"});
  grupo({2, "NORTE"});
  grupo({3, "CENTRO-OESTE"});
  Insert regiao(cd, "INSERT INTO REGIAO_VENDA VALUES (?,?,?)");
  regiao({1, "PORTO ALEGRE", 1});
  regiao({2, "CURITIBA", 1});
  regiao({3, "MANAUS", 2});
  regiao({4, "CAMPO GRANDE", 3});
  // By column name: a new column of the register leaves these rows as they are.
  NamedInsert equipe(cd, "EQUIPE_VENDA");
  NamedInsert membro(cd, "EQUIPE_VENDA_MEMBRO");
  NamedInsert usuario(cd, "EQUIPE_VENDA_USUARIO");
  int mid = 1, uid = 1;
  // A team goes in before its members, and all the teams before the users below: the seed's
  // triggers refuse a member or user whose ID_EQUIPE_VENDA is not yet in EQUIPE_VENDA (ORA-02291).
  for (const Team& t : kTeams) {
    equipe({{"ID_EQUIPE_VENDA", t.id},
            {"CODIGO_EQUIPE_VENDA", t.code},
            {"DESCRICAO", t.name},
            {"ID_GRUPO_REGIAO_VENDA", t.group}});
    for (int m : t.members)
      membro({{"ID_EQUIPE_VENDA_MEMBRO", mid++},
              {"ID_EQUIPE_VENDA", t.id},
              {"CODIGO_REPRESENTANTE", m}});
  }
  for (const TeamUser& u : kTeamUsers)
    usuario({{"ID_EQUIPE_VENDA_USUARIO", uid++},
             {"ID_EQUIPE_VENDA", u.team},
             {"USERNAME", u.user},
             {"VISUALIZA_PEDIDO_EQUIPE", u.seesTeam}});
  // The rows above took their keys from counters, not from the sequences, so the sequences are
  // moved past them. With 10 members and 9 users the counters end at 11 and 10, and the sequences
  // are set to 111 and 110.
  cd->exec(QStringLiteral("SELECT zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA', 100), "
                          "zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA_MEMBRO', %1), "
                          "zdb_setval('ZELTA_VEN.SQ_EQUIPE_VENDA_USUARIO', %2)")
               .arg(mid + 100)
               .arg(uid + 100)
               .toUtf8()
               .constData());
}

// Price tables, products and clients.
void fillCatalogue(ConnectionData* cd) {
  // Keys 1 to 3 are the ones OrderWriter draws for an order's table and an item's own.
  Insert tabela(cd, "INSERT INTO TABELA_PRECO VALUES (?,?,?)");
  tabela({1, 100, "TABELA VAREJO"});
  tabela({2, 200, "TABELA ATACADO"});
  tabela({3, 300, "TABELA EXPORTAÇÃO"});
  Insert produto(cd, "INSERT INTO PRODUTO VALUES (?,?,?)");
  for (int p = 0; p < kProductCount; ++p)
    produto({p + 1, kProducts[p].name, kProducts[p].unit});
  Insert cliente(cd, "INSERT INTO CLIENTE VALUES (?,?,?,?)");
  // The number in the name keeps the clients apart: client 1 is "AÇOUGUE 1 LTDA" in DOURADOS, and
  // client 7 has the same kind of name with a 7.
  for (int c = 1; c <= kClientCount; ++c)
    cliente({c, QStringLiteral("%1 %2 LTDA").arg(QString::fromUtf8(kClientNames[c % 6])).arg(c),
             QString::fromUtf8(kCities[c % 5][0]), kCities[c % 5][1]});
}

// Orders invoiced over the six months up to `today`: each with its invoice, ten items and,
// for most invoices, the amounts received on them.
class OrderWriter {
 public:
  // Keeps a reference to the generator, which must outlive the writer. Going back six months stops
  // at the month's end: from 31 August it gives the last day of February.
  OrderWriter(ConnectionData* cd, QRandomGenerator& rng, const QDate& today)
      : rng_(rng),
        today_(today),
        first_(today.addMonths(-6)),
        pedido_(cd, "INSERT INTO PEDIDO VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        itemPedido_(cd, "INSERT INTO ITEM_PEDIDO VALUES (?,?,?,?,?,?,?)"),
        nota_(cd, "INSERT INTO NOTA_SAIDA VALUES (?,?,?,?,?,?,?)"),
        itemSaida_(cd, "INSERT INTO ITEM_SAIDA_PRODUTO VALUES (?,?,?,?,?,?,?)"),
        recebido_(cd, "INSERT INTO CONTA_CORRENTE_AGENTE VALUES (?,?,?,?,?,?,?,?,?,?,?)") {}

  // The draws are made in a fixed sequence, and some only when a condition holds, so adding,
  // removing or moving one changes all the data drawn after it, the freight weights included.
  // Draws inside a braced list are safe in this respect, as the language evaluates its elements
  // from left to right.
  void order(int o) {
    const Team& team = kTeams[rng_.bounded(int(std::size(kTeams)))];
    const int agent = *(team.members.begin() + rng_.bounded(int(team.members.size())));
    // Eight orders in ten are for company 1, the rest for company 2.
    const int company = rng_.bounded(10) < 8 ? 1 : 2;
    const int table = 1 + rng_.bounded(3);
    // The +1 makes today itself a possible invoice date, as bounded() stops one short of its
    // argument.
    const int span = int(first_.daysTo(today_)) + 1;
    const QDate invoiced = first_.addDays(rng_.bounded(span));
    const char* typist = "BEATRIZ";
    for (const Agent& a : kAgents)
      if (a.code == agent && a.user && rng_.bounded(2)) typist = a.user;
    const int client = 1 + rng_.bounded(kClientCount);
    // The order number is shared by up to four orders: o / 4 makes 4, 5, 6 and 7 all 100001. The
    // order is dated 0 to 4 days before its invoice, so it may fall shortly before first_.
    pedido_({o, company, 100000 + o / 4, client, agent, team.id, 1 + rng_.bounded(4), table,
             day(invoiced.addDays(-rng_.bounded(5)), 9), day(invoiced), typist});
    // One invoice in twenty is "C", one is "R" and the others are "N"; only an "N" can have
    // amounts received.
    const int r = rng_.bounded(20);
    const char* situation = r == 0 ? "C" : r == 1 ? "R" : "N";
    nota_({o, company, 500000 + o, o, client, day(invoiced, 14, 30), situation});
    const int firstProduct = rng_.bounded(kProductCount);
    const bool received = *situation == 'N' && rng_.bounded(10) < 7;
    // Drawn even when nothing was received. A date 15 to 44 days after the invoice may lie in the
    // future, and then the items are written without a receipt.
    const QDate paid = invoiced.addDays(15 + rng_.bounded(30));
    for (int k = 0; k < 10; ++k)
      item(o, company, (firstProduct + k) % kProductCount, received && paid <= today_, paid);
  }

 private:
  // Writes one product of the order twice, as ordered and as invoiced, with the same quantity,
  // weight and price, and a third time as a receipt when it was paid.
  void item(int o, int company, int p, bool received, const QDate& paid) {
    static constexpr double kRates[] = {1.5, 2.0, 2.5, 3.0};
    const Product& pr = kProducts[p];
    // One item in ten has no rate and one has a rate of zero, so both cases are in the data; the
    // rest take one of kRates.
    const int rr = rng_.bounded(10);
    const QVariant rate = rr == 0   ? kNull
                          : rr == 1 ? QVariant(0.0)
                                    : QVariant(kRates[rng_.bounded(4)]);
    // Three items in ten name a price table of their own, the others leave it null.
    const QVariant itemTable = rng_.bounded(10) < 3 ? QVariant(1 + rng_.bounded(3)) : kNull;
    const double qty = 1 + rng_.bounded(40);
    // The nominal weight varied by up to a tenth either way, to three decimals: 10 units of 1.2
    // weigh between 10.8 and 13.2. The price below varies by a twentieth, to cents.
    const double weight =
        std::round(qty * pr.weight * (0.9 + rng_.generateDouble() * 0.2) * 1000) / 1000;
    const double price = std::round(pr.price * (0.95 + rng_.generateDouble() * 0.1) * 100) / 100;
    itemPedido_({o, p + 1, itemTable, qty, weight, price, rate});
    itemSaida_({itemSeq_++, o, p + 1, pr.unit, qty, weight, price});
    if (!received) return;
    // One receipt in five is for half the amount.
    const double value =
        (*pr.unit == 'U' ? qty : weight) * price * (rng_.bounded(5) == 0 ? 0.5 : 1.0);
    const double pct = rate.isNull() ? 0.0 : rate.toDouble();
    // `pct` is a percentage, so rounding value * pct and dividing by 100 gives cents: 250.40 at
    // 1.5 is 375.6, rounded to 376, so 3.76. A null rate counts as zero here but is still written
    // as null.
    recebido_({ccSeq_++, company, o, p + 1, itemTable, day(paid), rate, qty, weight,
               std::round(value * 100) / 100, std::round(value * pct) / 100});
  }

  QRandomGenerator& rng_;
  const QDate today_;
  const QDate first_;
  Insert pedido_, itemPedido_, nota_, itemSaida_, recebido_;
  // These run on through all the orders the writer makes, as the rows need keys of their own
  // across orders.
  qint64 itemSeq_ = 1, ccSeq_ = 1;
};

void fillOrders(ConnectionData* cd, QRandomGenerator& rng, int scale, const QDate& today) {
  OrderWriter writer(cd, rng, today);
  for (int o = 1; o <= 1000 * scale; ++o)
    writer.order(o);
}

// The charging kinds and the rural properties that freight bills refer to.
void fillFreightReferences(ConnectionData* cd) {
  // FreightWriter refers to these by number: kinds 1 to 4 through f % 4 and properties 1 to 3
  // through f % 3. Fewer rows here would leave bills pointing at nothing.
  Insert especie(cd, "INSERT INTO ESPECIE_COBRANCA VALUES (?,?,?)");
  especie({1, "BOL", "BOLETO BANCÁRIO"});
  especie({2, "DUP", "DUPLICATA"});
  especie({3, "CH", "CHEQUE"});
  especie({4, "DEP", "DEPÓSITO EM CONTA"});
  Insert propriedade(cd, "INSERT INTO PROPRIEDADE_RURAL VALUES (?,?,?,?,?,?)");
  propriedade(
      {1, "FAZENDA BOA VISTA", "RIBAS DO RIO PARDO", "MS", "123.456.789-09", "28.123.456-7"});
  propriedade({2, "FAZENDA SANTA LUZIA", "AQUIDAUANA", "MS", "987.654.321-00", "28.654.321-0"});
  propriedade({3, "SÍTIO TRÊS IRMÃOS", "JARAGUARI", "MS", "111.222.333-44", "28.111.222-3"});
}

// Freight bills with senders, receivers, rural properties and their charging kinds; most of
// them with the title that charges their freight invoice.
class FreightWriter {
 public:
  FreightWriter(ConnectionData* cd, QRandomGenerator& rng, const QDate& today)
      : rng_(rng),
        today_(today),
        frete_(cd, "FRETE_CTRC"),
        titulo_(cd, "INSERT INTO TITULO_RECEBER VALUES (?,?,?,?,?)"),
        relac_(cd, "INSERT INTO RELACIONAMENTO_TITULO_RECEBER VALUES (?,?)") {}

  // Bill `f` of all, the company's bill `number`.
  void bill(int f, int company, int number) {
    // Apart from the weight, a bill follows from `f` alone, so the mix of cases is the same at
    // every run: bill 3 has a rural sender, bill 5 a rural receiver and bill 15 both.
    const bool ruralSender = f % 3 == 0;
    const bool ruralReceiver = f % 5 == 0;
    const int prop = 1 + f % 3;
    // Ties the bill to its title: the same number goes into SEQUENCIAL_NOTA_SAIDA_FRETE and
    // RELACIONAMENTO_TITULO_RECEBER.
    const qint64 freightInvoice = 900000 + f;
    const double weight = 1000 + rng_.bounded(20000);
    const double subtotal = std::round(weight * 0.12 * 100) / 100;
    // 35.0 and 12.5 are written again below as VALOR_DESPESAS and VALOR_OUTROS and must change
    // together. A weight of 10000 gives a subtotal of 1200.00, a total of 1247.50 and, at 12
    // percent, a VALOR_ICMS of 149.70.
    const double total = subtotal + 35.0 + 12.5;
    const int situationRoll = f % 10;
    const auto& city = kCities[f % 5];
    // A rural sender has a property and no address, any other sender the reverse. For a rural
    // receiver the three address columns ending in DESTINATARIO are null, while END_DESTIN,
    // CID_DESTIN and UF_DESTIN are filled on every bill. QUEMPAGA takes the values 0, 1 and 3:
    // bills 1 to 4 give 1, 0, 3, 0.
    frete_({
        {"SEQUENCIAL_FRETE", f},
        {"CODIGO_EMPRESA", company},
        {"NUMERO_CTRC", number},
        {"SITUACAO", situationRoll == 9  ? "C"
                     : situationRoll < 6 ? "P"
                                         : "I"},
        // Short enough for the Miravelo cell before the volumes.
        {"CODIGO_NATUREZA_OPERACAO", "5.353"},
        {"DESCRICAO_NATUREZA", "FRETE RODOVIÁRIO"},
        {"DATA_EMISSAO", day(today_.addDays(-(f % 20)), 10)},
        {"NOME_REMETENTE", QStringLiteral("PECUARISTA %1").arg(f)},
        {"PROPRIEDADE_RURAL_REMETENTE", ruralSender ? 1 : 0},
        {"ID_PROPRIEDADE_REMETENTE", ruralSender ? QVariant(prop) : kNull},
        {"END_REMETENTE",
         ruralSender ? kNull : QVariant(QStringLiteral("RUA DAS PALMEIRAS, %1").arg(f * 10))},
        {"CID_REMETENTE", QString::fromUtf8(city[0])},
        {"UF_REMETENTE", city[1]},
        {"CPF_CNPJ_REMETENTE", QStringLiteral("%1.456.789-%2").arg(100 + f).arg(f % 90 + 10)},
        {"RG_INSC_REMETENTE", "ISENTO"},
        {"NOME_DESTINATARIO", "FRIGORÍFICO NORVEX S.A."},
        {"PROPRIEDADE_RURAL_DESTINATARIO", ruralReceiver ? 1 : 0},
        {"ID_PROPRIEDADE_DESTINATARIO", ruralReceiver ? QVariant(1 + (f + 1) % 3) : kNull},
        {"ENDERECO_DESTINATARIO", ruralReceiver ? kNull : QVariant("ROD. BR-163, KM 12")},
        {"END_DESTIN", "ROD. BR-163, KM 12"},
        {"CIDADE_DESTINATARIO", ruralReceiver ? kNull : QVariant("DOURADOS")},
        {"CID_DESTIN", "DOURADOS"},
        {"UF_DESTINATARIO", ruralReceiver ? kNull : QVariant("MS")},
        {"UF_DESTIN", "MS"},
        {"CPF_CNPJ_DESTINATARIO", "23.456.789/0001-01"},
        {"RG_INSC_DESTINATARIO", "28.333.444-5"},
        {"NOME_CONSIGNATARIO", "ZELTA ALIMENTOS LTDA"},
        {"ENDERECO_CONSIGNATARIO", "AV. DAS INDÚSTRIAS, 1000"},
        {"CIDADE_CONSIGNATARIO", "CAMPO GRANDE"},
        {"UF_CONSIGNATARIO", "MS"},
        {"QUEMPAGA", f % 4 == 3 ? 3 : f % 2},
        {"PESO_FRETE", weight},
        {"VALOR_SUBTOTAL", subtotal},
        {"VALOR_DESPESAS", 35.0},
        {"VALOR_OUTROS", 12.5},
        {"VALOR_SEC_CAT", 4.2},
        {"VALOR_PEDAGIO", f % 2 ? 18.7 : 0.0},
        {"VALOR_TOTAL", total},
        {"BASE_CALCULO", total},
        {"ALIQUOTA", 12.0},
        {"VALOR_ICMS", std::round(total * 12) / 100},
        {"QTDE_VOLUMES", double(10 + f % 30)},
        {"ESPECIE", "BOVINOS"},
        {"M3_LITROS", QStringLiteral("%1 M3").arg(40 + f % 20)},
        {"PESO_FATURA", weight},
        {"TOTAL_FATURA", total * 3.5},
        // The transported invoice's number, which the layouts print as six digits.
        {"NOTA_SAIDA_TRANSPORTADA", QString::number(70000 + f)},
        {"SEQUENCIAL_NOTA_SAIDA_FRETE", freightInvoice},
        {"OBSERVACAO", observation(f)},
        {"RAZAO_SOCIAL_TRANSPORTADORA", "TRANSPORTADORA RODOBOI LTDA"},
        {"ENDERECO_TRANSPORTADORA", "AV. DOS CAMINHONEIROS, 500"},
        {"CIDADE_TRANSPORTADORA", "CAMPO GRANDE - MS"},
        {"CGC_TRANSPORTADORA", "45.678.901/0001-23"},
        {"TELEFONE_TRANSPORTADORA", "(67) 3345-6789"},
        {"NOME_MOTORISTA", "JOSÉ CARLOS DOS SANTOS"},
        {"CNH_MOTORISTA", QStringLiteral("0123456789%1").arg(f % 10)},
        {"RG_MOTORISTA", QStringLiteral("1.234.56%1").arg(f % 10)},
        {"CPF_MOTORISTA", QStringLiteral("222.333.444-%1").arg(f % 90 + 10)},
        {"FONE_MOTORISTA", QStringLiteral("(67) 99876-54%1").arg(f % 90 + 10)},
        {"PLACA", QStringLiteral("HQR-%1").arg(1000 + f)},
        {"PLACA_CARRETA", QStringLiteral("HQS-%1").arg(2000 + f)},
        {"CIDADE_PLACA", "CAMPO GRANDE"},
    });
    // Every kind of charging, and some freight invoices without a title ("AV").
    if (f % 5 != 4) {
      // Taken only when a title is written, so the keys have no gaps: bill 4 has no title and bill
      // 5 gets title 4.
      const qint64 t = tituloSeq_++;
      titulo_({t, 1 + (f % 4), 1, total, day(today_.addDays(30))});
      relac_({t, freightInvoice});
    }
  }

 private:
  // Line breaks and outer blanks that the layouts take out, and a text longer than its cell.
  static QVariant observation(int f) {
    // Tested first, so bill 28, a multiple of both 4 and 7, gets this text and not the long one.
    if (f % 4 == 0) return QStringLiteral("  CARGA VIVA - NÃO TOMBAR\r\nENTREGAR ATÉ AS 18H  ");
    if (f % 7 == 0)
      return QStringLiteral(
          "GADO DE CORTE PARA ABATE. CONFERIR OS BRINCOS NA CHEGADA, "
          "AGUARDAR A PESAGEM NA BALANÇA DO FRIGORÍFICO E A ASSINATURA "
          "DO RESPONSÁVEL PELO RECEBIMENTO ANTES DE LIBERAR O MOTORISTA.");
    return kNull;
  }

  QRandomGenerator& rng_;
  const QDate today_;
  NamedInsert frete_;
  Insert titulo_, relac_;
  qint64 tituloSeq_ = 1;
};

// `f` runs on through both companies, because it is the bill's key, while the printed number
// starts again for each. At scale 1 company 1 has bills 1 to 31, numbered from 4001, and company 2
// bills 32 to 42, numbered from 7001.
void fillFreightBills(ConnectionData* cd, QRandomGenerator& rng, int scale, const QDate& today) {
  fillFreightReferences(cd);
  FreightWriter writer(cd, rng, today);
  int f = 0;
  for (int n = 1; n <= 30 + scale; ++n)
    writer.bill(++f, 1, 4000 + n);
  // The second company's bills, in a series of its own, so its list is not empty either.
  for (int n = 1; n <= 10 + scale; ++n)
    writer.bill(++f, 2, 7000 + n);
}

// Accounting inconsistencies still pending, for the error handler's list.
void fillInconsistencies(ConnectionData* cd, const QDate& today) {
  // Two fixed rows, dated today, with no draw from the generator.
  Insert pendente(cd, "INSERT INTO INCONSISTENCIA_PENDENTE VALUES (?,?,?,?,?,?)");
  pendente({1, day(today), 1201, "NOTA FISCAL DE SAÍDA", "500123",
            "Conta contábil não informada para o CFOP 5.101."});
  pendente({1, day(today), 1202, "TÍTULO A RECEBER", "77881",
            "Histórico padrão inexistente para a espécie BOL; verifique o cadastro de eventos "
            "contábeis."});
}

}  // namespace

// Replaces whatever the demo tables hold. The work is one transaction, so a failure part way does
// not leave the tables emptied or half filled.
void fillDemo(Connection& conn, int scale) {
  // Checked before anything is deleted, so a wrong scale leaves the data as it was.
  if (scale < 1) throw Error(kGenericError, "the demo scale must be 1 or more");
  ConnectionData* cd = conn.data();
  // One generator through every table, in this order, so each scale always gives the same data.
  QRandomGenerator rng(20240611u);
  // Read once and handed down, so a fill that runs past midnight still counts all its dates from
  // the same day.
  const QDate today = QDate::currentDate();
  // Inside a caller's transaction nothing is committed or rolled back here: the exception goes on,
  // and undoing the partial fill is left to the caller.
  const bool own = !conn.inTransaction();
  if (own) conn.beginTransaction();
  try {
    clearTables(cd);
    fillCompanies(cd);
    fillAgents(cd);
    fillTeams(cd);
    fillCatalogue(cd);
    // Must stay ahead of the freight bills, which draw their weights from where the orders leave
    // the generator.
    fillOrders(cd, rng, scale, today);
    fillFreightBills(cd, rng, scale, today);
    fillInconsistencies(cd, today);
    // Inside the try, so a commit that throws is rolled back as well.
    if (own) conn.commit();
  } catch (...) {
    // By now the fills' prepared statements are finalized, as their writers were destroyed when
    // the exception left those functions.
    if (own) conn.rollback();
    throw;
  }
}

}  // namespace zdb::erp
