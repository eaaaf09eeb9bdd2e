/*
 * Builds the form the freight tests print from: a list and a rural property query running the
 * host's own SQL, a printer that writes to a file, and three known bills. The constructor only
 * sets things up, so loadFixture may fill the tables afterwards, but it must do so before
 * seleciona opens the list. seleciona then marks rows in the grid for the print routines, and
 * lista reads back what the list shows.
 */
#include "TestFretesForm.h"

#include "rtl/DateTime.h"

namespace fretestest {

namespace {

// Three bills of company 1: a plain one, one between two rural properties, and one to a
// rural property with its own address, a long observation and halves to round. Invoice 9102
// has titles of two collection kinds, 9103 of one, 9101 none.
constexpr const char* kFixture = R"sql(
INSERT INTO ESPECIE_COBRANCA VALUES (1, 'BOL', 'BOLETO'), (2, 'DUP', 'DUPLICATA'), (3, 'CH', 'CHEQUE');
INSERT INTO PROPRIEDADE_RURAL VALUES
  (1, 'FAZENDA BOA VISTA', 'RIBAS DO RIO PARDO', 'MS', '123.456.789-09', '28.123.456-7'),
  (2, 'SÍTIO TRÊS IRMÃOS', 'JARAGUARI', 'MS', '111.222.333-44', NULL);
INSERT INTO TITULO_RECEBER VALUES
  (1, 2, 1, 100, '2020-04-05 00:00:00'), (2, 1, 1, 100, '2020-05-05 00:00:00'), (3, 3, 1, 50, '2020-04-05 00:00:00');
INSERT INTO RELACIONAMENTO_TITULO_RECEBER VALUES (1, 9102), (2, 9102), (3, 9103);
INSERT INTO FRETE_CTRC VALUES
 (101, 1, 1234, 'P', '5.353', 'PRESTAÇÃO DE SERVIÇO', '2020-03-05 14:20:00',
  'PECUARIA SANTA FE LT', 0, NULL, 'RUA DAS FLORES, 100', 'DOURADOS', 'MS', '123.456.789-09', 'ISENTO',
  'FRIGORÍFICO NORVEX S.A.', 0, NULL, NULL, 'ROD. BR-163, KM 12', 'CAMPO GRANDE', 'CIDADE-DESTIN', NULL, 'MS',
  '23.456.789/0001-01', '28.333.444-5',
  'ZELTA ALIMENTOS LTDA', 'AV. DAS INDÚSTRIAS, 1000', 'CAMPO GRANDE', 'MS',
  0, 12000.5, 1500, 35, NULL, 4.2, 18.7, 1558.2, 1558.2, 12, 186.98, 10.5, 'BOVINOS', '45 M3',
  12000, 5390.46, '70001', 9101, '  CARGA VIVA' || char(13, 10) || 'NÃO TOMBAR  ',
  'TRANSPORTADORA RODOBOI LTDA', 'AV. DOS CAMINHONEIROS, 500', 'CAMPO GRANDE - MS', '45.678.901/0001-23',
  '(67) 3345-6789', 'JOSÉ CARLOS DOS SANTOS', '01234567890', '1.234.567', '222.333.444-55', '(67) 99876-5432',
  'HQR-1001', 'HQS-2001', 'CAMPO GRANDE'),
 (102, 1, 4002, 'I', '6.353', 'TRANSPORTE DE GADO', '2020-11-30 08:00:00',
  'JOSÉ PECUARISTA', 1, 1, NULL, NULL, NULL, NULL, NULL,
  'MARIA CRIADORA', 1, 2, NULL, 'END-DESTIN', NULL, 'AQUIDAUANA', NULL, 'XX',
  '999.888.777-66', '99.999.999-9',
  NULL, NULL, NULL, NULL,
  1, 8000, 960, 0, 12.5, 0, 0, 972.5, 972.5, 7, 68.075, 25, 'BOVINOS', NULL,
  8000, 3403.75, '70002', 9102, NULL,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (103, 1, 4003, 'P', '5.353', 'TRANSPORTE', '2020-12-01 00:00:00',
  'PECUARIA BOM JESUS', 0, NULL, 'ESTRADA VICINAL, KM 3', 'MARACAJU', 'MS', '12.345.678/0001-90', '28.777.666-5',
  'FAZENDEIRO SANTOS', 1, 1, 'RETIRO DO BURITI', 'END-DESTIN', 'SIDROLÂNDIA', 'CID-DESTIN', 'MS', 'UF',
  '555.444.333-22', '28.555.444-3',
  'CONSIGNATÁRIO', 'RUA 1', 'CAMPO GRANDE', 'MS',
  3, 0.125, 0.125, 0.005, 0, 0, 0, 0.13, 0, 0, 0, 0.5, 'CAIXAS', '1,5 M3',
  0, 0, '3', 9103,
  'OBSERVAÇÃO LONGA: ENTREGAR NO CURRAL 2, CONFERIR OS BRINCOS, O MOTORISTA AGUARDA A PESAGEM NA BALANÇA DA FAZENDA E A ASSINATURA DO RESPONSÁVEL ANTES DE SEGUIR VIAGEM',
  'TRANSPORTADORA RODOBOI LTDA', 'AV. DOS CAMINHONEIROS, 500', 'CAMPO GRANDE - MS', '45.678.901/0001-23',
  '(67) 3345-6789', 'PEDRO ALVES', '98765432100', '7.654.321', '333.222.111-00', '(67) 99123-4567',
  'ABC-1D23', NULL, 'DOURADOS');
)sql";

}  // namespace

// Gives each caller its own string, so a test can cut a column from it without touching the host's
// statement.
QString sqlListaFretes() {
  return QString::fromLatin1(hostapi::kSqlListaFretes);
}

// Runs plain inserts and clears nothing, so it is meant to run once on a fresh database.
void loadFixture(testsupport::ErpTestDatabase& database) {
  database.script(kFixture);
}

TestFretesForm::TestFretesForm(testsupport::ErpTestDatabase& db) : database(db) {
  fretes.SetDatabaseName("Data_Base");
  fretes.SQL().Add(sqlListaFretes());
  propriedade.SetDatabaseName("Data_Base");
  // The host's own statements: the layouts read what the host's form runs.
  propriedade.SQL().Add(QString::fromLatin1(hostapi::kSqlPropriedadeRural));
  // Cancelados is not switched on, which is why a bill set to C drops out when the list is
  // reopened.
  pendentes.on = impressos.on = true;
  // The range takes in the fixture's issue dates, from 5 March to 1 December 2020.
  dataInicial.value = EncodeDate(2020, 1, 1).Value();
  dataFinal.value = EncodeDate(2020, 12, 31).Value();
  // Without preview or printer question a print runs unattended, straight to the file the tests
  // read.
  rdprint.SetPreview(false);
  rdprint.SetPerguntaImpressora(false);
  rdprint.SetDestino(textprint::Destino::ArquivoImpressora, arquivoImpressora());
}

void TestFretesForm::seleciona(const std::vector<int>& wanted) {
  fretes.Close();
  fretes.ParamByName("Pendentes").SetAsString(pendentes.on ? "P" : " ");
  fretes.ParamByName("Impressos").SetAsString(impressos.on ? "I" : " ");
  fretes.ParamByName("Cancelados").SetAsString(cancelados.on ? "C" : " ");
  // Fixed to the company of the fixture's bills rather than read from the form's empresa, so a
  // test can empty that key and still have a list.
  fretes.ParamByName("Empresa").SetAsFloat(1);
  fretes.ParamByName("Data_Inicial").SetAsDateTime(TDateTime(dataInicial.value));
  fretes.ParamByName("Data_Final").SetAsDateTime(TDateTime(dataFinal.value));
  fretes.Open();
  // A bookmark carries the generation of the list it was taken from, so marks from an earlier
  // opening are dropped and taken again.
  grid.rows.clear();
  for (int id : wanted) {
    // A bill the filters leave out is skipped silently: the print then has fewer pages, with no
    // error. The others keep the order of wanted, which becomes the page order.
    if (!fretes.Locate("SEQUENCIAL_FRETE", Variant(id))) continue;
    const TBookmark b = fretes.GetBookmark();
    grid.rows.push_back({b.generation, b.id});
  }
  // Locate has moved the cursor, so the list is put back on its first row.
  fretes.First();
}

std::vector<int> TestFretesForm::lista() {
  std::vector<int> ids;
  // A list left closed gives no rows instead of an error, so a test expecting a reopened list
  // fails on the comparison. Reading an open list leaves its cursor at the end.
  if (!fretes.Active()) return ids;
  for (fretes.First(); !fretes.Eof(); fretes.Next())
    ids.push_back(fretes.FieldByName("SEQUENCIAL_FRETE").AsInteger());
  return ids;
}

}  // namespace fretestest
