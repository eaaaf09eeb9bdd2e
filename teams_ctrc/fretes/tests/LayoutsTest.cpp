#include "TestFretesForm.h"
#include "fretes/ImpressaoFreteCTRC.h"
#include "fretes/U_Fretes_CTRC.h"
#include "fretes/U_Impressao_Frete_CTRC_Miravelo.h"
#include "fretes/U_Impressao_Frete_CTRC_Veldano.h"
#include "testsupport/Golden.h"
#include "textprint/DumpJob.h"
#include "textprint/EscpStream.h"
#include "textprint/Glyphs.h"

#include <gtest/gtest.h>

using namespace fretestest;
using textprint::Align;
using textprint::Pitch;

namespace {

using Layout = void (*)(TF_Fretes_CTRC**);

// A test database with the fixture's bills, the host's form on it, and what it printed.
struct Printed {
  testsupport::ErpTestDatabase database;
  TestFretesForm form{database};
  Printed() { loadFixture(database); }

  textprint::Job print(Layout layout, const std::vector<int>& bills) {
    form.seleciona(bills);
    TF_Fretes_CTRC* variable = &form;
    layout(&variable);
    return form.rdprint.Trabalho();
  }
  void update(const QString& set, int bill) {
    database.script(
        QString("UPDATE FRETE_CTRC SET %1 WHERE SEQUENCIAL_FRETE = %2").arg(set).arg(bill));
  }
};

// The text of the one run of a page at a row and column.
QString text(const textprint::Job& job, int page, int row, int column) {
  std::vector<QString> texts;
  for (const textprint::Run& r : job.pages.at(size_t(page)).runs)
    if (r.row == row && r.column == column) texts.push_back(r.text);
  return texts.size() == 1 ? texts[0] : QString("<%1 runs>").arg(texts.size());
}

// Columns of the runs on a row that print `text`.
std::vector<int> columnsOf(const textprint::Job& job, int page, int row, const QString& text) {
  std::vector<int> columns;
  for (const textprint::Run& r : job.pages.at(size_t(page)).runs)
    if (r.row == row && r.text == text) columns.push_back(r.column);
  return columns;
}

// A printer stream as text: printable ASCII as it is, any other byte as \xNN, a line after
// each row and page.
QByteArray visible(const QByteArray& stream) {
  QByteArray out;
  for (char c : stream) {
    const auto b = uchar(c);
    if (b >= 0x20 && b < 0x7f && b != '\\')
      out += c;
    else
      out += QByteArray("\\x") + QByteArray::number(b, 16).rightJustified(2, '0');
    if (c == '\n' || c == '\x0c') out += '\n';
  }
  return out;
}

std::string str(const QStringList& list) {
  return list.join(" | ").toStdString();
}

}  // namespace

// Three bills in the order they were selected; the dumps were checked by hand against the
// layouts' cell tables (row, column, alignment, pitch and format of every cell).
TEST(FreightLayouts, GoldenDumpsOfThreeBillsPerLayout) {
  const struct {
    const char* name;
    Layout layout;
    size_t cells;
  } layouts[] = {{"miravelo", ImprimeFreteCTRCMiravelo, 37},
                 {"veldano", ImprimeFreteCTRCVeldano, 49}};
  Printed p;
  for (const auto& l : layouts) {
    const textprint::Job job = p.print(l.layout, {103, 101, 102});
    ASSERT_EQ(job.pages.size(), 3u) << l.name;
    for (const textprint::Page& page : job.pages)
      EXPECT_EQ(page.runs.size(), l.cells) << l.name;
    EXPECT_TRUE(p.form.rdprint.Erros().isEmpty()) << str(p.form.rdprint.Erros());
    const QString base = QString("teams_ctrc/fretes/tests/golden/%1").arg(l.name);
    EXPECT_GOLDEN(base + ".txt", textprint::dumpJob(job).toUtf8());
    EXPECT_GOLDEN(base + ".grid.txt", textprint::renderGrid(job).toUtf8());
    EXPECT_GOLDEN(base + ".escp.txt", visible(textprint::escpStream(job)));
  }
}

TEST(FreightLayouts, PageSettingsOfEachLayout) {
  Printed p;
  const textprint::Job m = p.print(ImprimeFreteCTRCMiravelo, {101});
  const textprint::Job v = p.print(ImprimeFreteCTRCVeldano, {101});
  EXPECT_EQ(m.lines, 36);
  EXPECT_EQ(v.lines, 48);
  for (const textprint::Job* job : {&m, &v}) {
    EXPECT_EQ(job->columns, 140);
    EXPECT_EQ(job->linesPerInch, 6);
    EXPECT_EQ(job->defaultPitch, Pitch::Cpi17);
  }
}

TEST(FreightLayouts, PayerMarkByChargingTypeAndPayer) {
  struct Case {
    const char* why;
    int bill;  // 101 has no title ("AV"), 102 titles DUP and BOL, 103 a CH title
    int quemPaga;
    int miravelo, veldano;
  };
  const Case cases[] = {
      {"AV, paid", 101, 0, 24, 12},           {"AV, to pay", 101, 1, 30, 24},
      {"AV, third party", 101, 3, 30, 24},    {"other kind, paid", 103, 0, 50, 12},
      {"other kind, to pay", 102, 1, 57, 24},
  };
  Printed p;
  for (const Case& c : cases) {
    p.update(QString("QUEMPAGA = %1").arg(c.quemPaga), c.bill);
    EXPECT_EQ(columnsOf(p.print(ImprimeFreteCTRCMiravelo, {c.bill}), 0, 17, "X"),
              std::vector<int>{c.miravelo})
        << c.why;
    EXPECT_EQ(columnsOf(p.print(ImprimeFreteCTRCVeldano, {c.bill}), 0, 24, "X"),
              std::vector<int>{c.veldano})
        << c.why;
  }
}

TEST(FreightLayouts, ChargingTypeIsTheFirstKindByCode) {
  Printed p;
  EXPECT_EQ(TipoCobrancaFrete(9101).toStdString(), "AV");   // no title
  EXPECT_EQ(TipoCobrancaFrete(9102).toStdString(), "BOL");  // DUP and BOL
  EXPECT_EQ(TipoCobrancaFrete(9103).toStdString(), "CH");
}

// Read ahead for a whole print, several statements' worth of invoices, each type is what the
// query of that one invoice gives: a kind without code sorts last, as the server sorts an empty
// value, no title is "AV".
TEST(FreightLayouts, ChargingTypesReadAheadAreThoseOfTheQueryOfEachInvoice) {
  Printed p;
  p.database.script(R"sql(
INSERT INTO ESPECIE_COBRANCA VALUES (4, NULL, 'SEM CÓDIGO');
WITH n(i) AS (SELECT 200 UNION ALL SELECT i + 1 FROM n WHERE i < 799)
INSERT INTO TITULO_RECEBER SELECT i * 10 + k, CASE i % 4 WHEN 1 THEN 1 WHEN 2 THEN 4 - k
  ELSE 2 + k END, 1, 10, '2020-04-05 00:00:00' FROM n, (SELECT 0 k UNION ALL SELECT 1) WHERE i % 4 <> 0;
INSERT INTO RELACIONAMENTO_TITULO_RECEBER
  SELECT SEQUENCIAL_TITULO_RECEBER, 9000 + SEQUENCIAL_TITULO_RECEBER / 10 FROM TITULO_RECEBER
  WHERE SEQUENCIAL_TITULO_RECEBER >= 2000;
)sql");
  std::vector<double> notas{9101, 9102, 9103, 9102, 0, 9250.5, 9999};
  for (int i = 9200; i < 9800; ++i)
    notas.push_back(i);
  TipoCobranca tipo;
  p.database.host().clearStatementLog();
  tipo.LeAntes(notas);
  QStringList lidos;
  for (const double nota : notas)
    lidos << tipo.De(nota);
  // Invoices close to each other in one statement: 0, 9101 to 9103, 9200 to 9799, 9999.
  EXPECT_EQ(p.database.host().statementLog().size(), 4);
  for (size_t i = 0; i < notas.size(); ++i)
    ASSERT_EQ(lidos[qsizetype(i)].toStdString(), TipoCobrancaFrete(notas[i]).toStdString())
        << notas[i];
  EXPECT_EQ(tipo.De(9202).toStdString(), "CH");  // CH and a kind without code
  EXPECT_EQ(tipo.De(9203).toStdString(), "CH");  // DUP and CH
  EXPECT_EQ(tipo.De(9204).toStdString(), "AV");
}

TEST(FreightLayouts, AddressRules) {
  // Receiver's address, city, state, tax number and registration for each kind of receiver.
  struct Case {
    const char* why;
    int bill;
    const char* update;  // SQL on the bill before printing
    QStringList receiver;
    int registrationColumn;  // Miravelo
  };
  const Case cases[] = {
      {"plain receiver: null address and state from END_DESTIN, UF_DESTIN",
       101,
       "",
       {"ROD. BR-163, KM 12", "CAMPO GRANDE", "MS", "23.456.789/0001-01", "28.333.444-5"},
       81},
      {"rural receiver with null address fields: the property's, without registration",
       102,
       "",
       {"SÍTIO TRÊS IRMÃOS", "JARAGUARI", "MS", "111.222.333-44", ""},
       80},
      {"rural receiver with its own address: the bill's, tax numbers from the property",
       103,
       "",
       {"RETIRO DO BURITI", "SIDROLÂNDIA", "MS", "123.456.789-09", "28.123.456-7"},
       80},
      {"the same receiver as a plain address",
       103,
       "PROPRIEDADE_RURAL_DESTINATARIO = 0",
       {"RETIRO DO BURITI", "SIDROLÂNDIA", "MS", "555.444.333-22", "28.555.444-3"},
       81},
      {"plain receiver with all its own fields",
       101,
       "ENDERECO_DESTINATARIO = 'RUA B', UF_DESTINATARIO = 'PR'",
       {"RUA B", "CAMPO GRANDE", "PR", "23.456.789/0001-01", "28.333.444-5"},
       81},
  };
  Printed p;
  for (const Case& c : cases) {
    if (*c.update) p.update(c.update, c.bill);
    const textprint::Job m = p.print(ImprimeFreteCTRCMiravelo, {c.bill});
    EXPECT_EQ(str({text(m, 0, 9, 81), text(m, 0, 10, 81), text(m, 0, 10, 130), text(m, 0, 11, 110),
                   text(m, 0, 11, c.registrationColumn)}),
              str(c.receiver))
        << c.why;
    const textprint::Job v = p.print(ImprimeFreteCTRCVeldano, {c.bill});
    EXPECT_EQ(str({text(v, 0, 19, 11), text(v, 0, 20, 11), text(v, 0, 20, 76), text(v, 0, 21, 11),
                   text(v, 0, 22, 11)}),
              str(c.receiver))
        << c.why;
  }
  // A rural sender prints the property; a plain one the bill's fields.
  const textprint::Job m = p.print(ImprimeFreteCTRCMiravelo, {102, 101});
  const textprint::Job v = p.print(ImprimeFreteCTRCVeldano, {102, 101});
  const QStringList senders[] = {
      {"FAZENDA BOA VISTA", "RIBAS DO RIO PARDO", "MS", "123.456.789-09", "28.123.456-7"},
      {"RUA DAS FLORES, 100", "DOURADOS", "MS", "123.456.789-09", "ISENTO"}};
  for (int page = 0; page < 2; ++page) {
    EXPECT_EQ(str({text(m, page, 9, 12), text(m, page, 10, 12), text(m, page, 10, 60),
                   text(m, page, 11, 41), text(m, page, 11, 12)}),
              str(senders[page]));
    EXPECT_EQ(str({text(v, page, 12, 11), text(v, page, 13, 11), text(v, page, 13, 76),
                   text(v, page, 14, 11), text(v, page, 15, 11)}),
              str(senders[page]));
  }
}

// Parties of one property in one print: the property is read once and its row serves every
// party; the query is left on the last party's property, and the next print reads it again.
TEST(FreightLayouts, RuralPropertiesAreReadOncePerPrint) {
  Printed p;
  int opens = 0;
  p.form.propriedade.AfterOpen = [&opens](TDataSet&) { ++opens; };
  const auto lastProperty = [&p] {
    return p.form.propriedade.FieldByName("PROPRIEDADE").AsString().toStdString();
  };
  // 102: sender property 1, receiver 2; 103: receiver 1.
  const textprint::Job m = p.print(ImprimeFreteCTRCMiravelo, {102, 103, 102});
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(lastProperty(), "SÍTIO TRÊS IRMÃOS");
  EXPECT_EQ(str({text(m, 1, 11, 110), text(m, 1, 11, 80)}), "123.456.789-09 | 28.123.456-7");
  EXPECT_EQ(str({text(m, 2, 9, 12), text(m, 2, 9, 81)}), "FAZENDA BOA VISTA | SÍTIO TRÊS IRMÃOS");
  opens = 0;
  p.print(ImprimeFreteCTRCVeldano, {102, 103});
  EXPECT_EQ(opens, 3);  // 1, 2, then 1 again for the last party
  EXPECT_EQ(lastProperty(), "FAZENDA BOA VISTA");

  p.database.script(
      "UPDATE PROPRIEDADE_RURAL SET PROPRIEDADE = 'FAZENDA NOVA' WHERE ID_PROPRIEDADE = "
      "1");
  const textprint::Job v = p.print(ImprimeFreteCTRCVeldano, {103, 102});
  EXPECT_EQ(str({text(v, 0, 21, 11), text(v, 1, 12, 11)}), "123.456.789-09 | FAZENDA NOVA");
}

TEST(FreightLayouts, VeldanoCityOfDestinationAndIssueDateCutByPosition) {
  Printed p;
  const textprint::Job v = p.print(ImprimeFreteCTRCVeldano, {101, 102});
  EXPECT_EQ(text(v, 0, 24, 63).toStdString(), "CAMPO GRANDE");
  EXPECT_EQ(text(v, 1, 24, 63).toStdString(), "AQUIDAUANA");  // null CIDADE_DESTINATARIO
  EXPECT_EQ(str({text(v, 0, 8, 83), text(v, 0, 8, 90), text(v, 0, 8, 97)}), "05 | 03 | 2020");
  EXPECT_EQ(str({text(v, 1, 8, 83), text(v, 1, 8, 90), text(v, 1, 8, 97)}), "30 | 11 | 2020");
}

TEST(FreightLayouts, ValuesAndObservation) {
  Printed p;
  const textprint::Job m = p.print(ImprimeFreteCTRCMiravelo, {101, 103});
  // The texts a print made stay as they were while later prints make theirs, and changing
  // one changes no other.
  p.print(ImprimeFreteCTRCVeldano, {103, 101, 102});
  QString changed = text(m, 0, 3, 120);
  changed[0] = u'X';
  const std::pair<QString, const char*> cells[] = {
      {changed, "X01234"},
      {text(m, 0, 3, 120), "001234"},
      {text(m, 0, 4, 120), "05/03/2020"},
      {text(m, 0, 25, 3), "070001"},
      {text(m, 0, 20, 76), "0,00"},  // null VALOR_OUTROS
      {text(m, 0, 20, 119), "12,0"},
      {text(m, 0, 23, 25), "11"},  // 10.5 volumes
      {text(m, 0, 28, 6), "CARGA VIVA  NÃO TOMBAR"},
      {text(m, 1, 20, 11), "0,13"},  // 0.125: halves away from zero
      {text(m, 1, 20, 66), "0,01"},  // 0.005
      {text(m, 1, 20, 43), "0,00"},
      {text(m, 1, 20, 56), "0,00"},
  };
  for (const auto& [actual, expected] : cells)
    EXPECT_EQ(actual.toStdString(), expected);

  struct Case {
    Formato formato;
    double value;
    const char* text;
  };
  const Case cases[] = {{Formato::Numero, 1234, "001234"},
                        {Formato::Numero, 0, "000000"},
                        {Formato::Valor, 0.125, "0,13"},
                        {Formato::Valor, -2.5, "-2,50"},
                        {Formato::Valor, 1234567.891, "1234567,89"},
                        {Formato::Aliquota, 17.25, "17,3"},
                        {Formato::Volumes, 2.5, "3"},
                        {Formato::Volumes, 0, "0"}};
  for (const Case& c : cases)
    EXPECT_EQ(Formata(c.formato, c.value).toStdString(), c.text) << c.value;
  EXPECT_EQ(TrocaQuebrasPorEspaco("a\r\nb\nc\rd").toStdString(), "a  b c d");
}

TEST(FreightLayouts, TwentyCharactersAt10CpiCoverThirtyFourColumns) {
  Printed p;
  const textprint::Job v = p.print(ImprimeFreteCTRCVeldano, {101, 103});
  ASSERT_EQ(text(v, 0, 10, 11).toStdString(), "PECUARIA SANTA FE LT");
  int first = 1000, end = 0;
  for (const textprint::Glyph& g : textprint::placeGlyphs(v, 0))
    if (g.row == 10) {
      EXPECT_EQ(g.pitch, Pitch::Cpi10);
      first = std::min(first, g.x);
      end = std::max(end, g.x + g.width);
    }
  EXPECT_EQ(first, 100);        // column 11
  EXPECT_EQ(end - first, 340);  // 34 columns of 10 units
  // The long observation at 17 cpi is clipped at the page edge.
  int last = 0;
  for (const textprint::Glyph& g : textprint::placeGlyphs(v, 1))
    if (g.row == 34) last = std::max(last, g.x + g.width);
  EXPECT_EQ(last, 1400);
}
