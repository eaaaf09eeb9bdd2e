/*
 * Draws an empty bank slip as four report bands: delivery receipt, payer's receipt, registration
 * slip and compensation slip. MontarBoleto sets up the page, then wraps each band in a Construtor
 * that places rules, titles, value labels and pictures at fixed coordinates. The delivery receipt
 * has a grid of its own, while ParteCompleta draws the other three from one grid, varied by the
 * style and the part. Values are found later by name plus part suffix, so a name changed here must
 * also change in the code that fills the form.
 */
#include "EstiloBoleto.h"

#include "bankslip/forms/fvlBoleto5.h"
#include "report/Report.h"
#include "report/Units.h"

#include <QFontMetricsF>

#include <cmath>

namespace bankslip::forms {

namespace {

using report::Band;
using report::Image;
using report::Label;
using report::Line;
using report::Memo;
using report::Shape;

constexpr double kDireita = 716;  // right edge of the boxes
// Boxes here are 716 - 512 = 204 wide; with an inset of 3 on each side that leaves the 198 used
// for titles and values below.
constexpr double kColuna = 512;   // the right column of amounts

// Adds the elements of one band; rules and box titles get numbered names.
class Construtor {
 public:
  // Keeps references only, so the band and the counter must outlive this object. The counter is
  // shared by the builders of all four bands, which keeps numbered names from repeating between
  // bands.
  Construtor(Band& banda, int& contador) : m_banda(banda), m_contador(contador) {}

  // A title that the filling rewrites or moves needs a name; the others pass an empty one and get
  // the next numbered QRLabel.
  Label& Titulo(const QString& nome, const QString& texto, double x, double y, double w,
                double h = 9) {
    Label& l = m_banda.add<Label>(nome.isEmpty() ? Numerado("QRLabel") : nome);
    l.setCaption(texto);
    l.setFont({"Arial", 6});
    l.setBounds(x, y, w, h);
    return l;
  }
  Label& Valor(const QString& nome, double x, double y, double w, double h = 12,
               Qt::Alignment a = Qt::AlignLeft, double tamanho = 8, bool negrito = false) {
    Label& l = m_banda.add<Label>(nome);
    // The font has to be set before the bounds, because the height below is measured from
    // l.font().
    l.setFont({"Arial", tamanho, negrito});
    l.setAlignment(a | Qt::AlignTop);
    // Never lower than a line of its font, so no value loses its descenders at the box.
    l.setBounds(x, y, w, std::max(h, std::ceil(QFontMetricsF(report::fontFor(l.font())).height())));
    return l;
  }
  // The rule is the top edge of a box one unit high, so y is exactly where the line runs.
  void H(double y, double x0 = 0, double x1 = kDireita) {
    Line& l = m_banda.add<Line>(Numerado("QRShapeH"));
    l.setPosition(Line::Position::Top);
    l.setWeight(0.75);
    l.setBounds(x0, y, x1 - x0, 1);
  }
  // Counterpart of H: the left edge of a box one unit wide, from y0 down to y1.
  void V(double x, double y0, double y1) {
    Line& l = m_banda.add<Line>(Numerado("QRShapeV"));
    l.setPosition(Line::Position::Left);
    l.setWeight(0.75);
    l.setBounds(x, y0, 1, y1 - y0);
  }
  // Dotted line where the parts are cut from each other; at 718 it runs two units past the boxes.
  void Corte(double y) {
    Line& l = m_banda.add<Line>(Numerado("QRShapeCorte"));
    l.setPosition(Line::Position::Top);
    l.setPenStyle(report::PenStyle::Dot);
    l.setBounds(0, y, 718, 1);
  }
  Image& Figura(const QString& nome, double x, double y, double w, double h) {
    Image& i = m_banda.add<Image>(nome);
    i.setBounds(x, y, w, h);
    return i;
  }
  Band& banda() { return m_banda; }

 private:
  // One count serves all prefixes, so QRLabel1 may be followed by QRShapeH2. The increment comes
  // first, hence numbering starts at 1.
  QString Numerado(const char* prefixo) { return QString(prefixo) + QString::number(++m_contador); }

  Band& m_banda;
  int& m_contador;
};

// Bank box of a part: logo pictures, name label, code, and the heading on the right.
void CaixaBanco(Construtor& c, const EstiloBoleto& e, int parte, const QString& suf, double nomeW,
                double codigoX, double codigoW, double tamanhoNome, double tamanhoCodigo) {
  // The pictures of all logos are stacked on the same spot, and the filling later picks among them
  // by bank code. An empty name means that the logo has no picture in this part.
  for (const LogoBoleto& logo : e.logos) {
    const QString& nome = logo.nomes[parte];
    if (!nome.isEmpty()) c.Figura(nome, 3, 2, nomeW - 6, 32);
  }
  // Styles without bank names get no such label, which is why the filling asks whether it exists
  // before using it.
  if (e.nomesBanco)
    c.Valor("txtNomeBanco" + suf, 0, 8, nomeW, 26, Qt::AlignHCenter, tamanhoNome, true);
  c.V(codigoX, 0, 36);
  c.V(codigoX + codigoW, 0, 36);
  // The caption is a placeholder that the filling overwrites with the bank code and its digit.
  c.Valor("txtCodigoBanco" + suf, codigoX, 5, codigoW, 28, Qt::AlignHCenter, tamanhoCodigo, true)
      .setCaption("000-0");
  c.H(36);
}

void ComprovanteEntrega(Construtor& c, const EstiloBoleto& e) {
  // The filling looks these labels up through SufixoParte(Parte::Entrega), so this suffix has to
  // agree with it.
  const QString s = "Entrega";
  CaixaBanco(c, e, int(Parte::Entrega), s, 140, 141, 84, 9, 16);
  c.Valor("QRLabelComprovante", 226, 14, 481, 18, Qt::AlignRight, 11)
      .setCaption("Comprovante de Entrega");
  // Puts a title at the top of a box and its value 10 lower, both inset by 3: x 300 and w 160 give
  // a label at 303, 154 wide. Without a value name only the title is drawn, leaving the box to be
  // filled in by hand.
  const auto campo = [&](const QString& titulo, const QString& nome, double x, double y, double w,
                         const QString& tituloNome = {}) {
    c.Titulo(tituloNome, titulo, x + 3, y, w - 6);
    if (!nome.isEmpty()) c.Valor(nome + s, x + 3, y + 10, w - 6, 11, Qt::AlignLeft, 7);
  };
  // The rules at 61 and 85 stop at 460 to leave the right side free for the reasons for
  // non-delivery; from 110 down they cross the full width.
  for (double y : {61.0, 85.0, 110.0, 135.0, 160.0})
    c.H(y, 0, y <= 85 ? 460 : kDireita);
  c.V(300, 37, 110);
  c.V(460, 37, 160);
  campo(e.beneficiario, "txtNomeCedente", 0, 39, 300);
  campo(e.agenciaCodigo, "txtAgenciaCodigoCedente", 300, 39, 160);
  campo(e.pagador, "txtSacadoNome", 0, 63, 300);
  campo("Nosso Número", "txtNossoNumero", 300, 63, 160);
  c.V(100, 85, 110);
  c.V(200, 85, 135);
  campo("Vencimento", "txtDataVencimento", 0, 87, 100);
  campo("N. do Documento", "txtNumeroDocumento", 100, 87, 100);
  campo("Espécie Moeda", "txtEspecieMoeda", 200, 87, 100);
  campo("Valor do Documento", "txtValorDocumento", 300, 87, 160);
  c.V(560, 110, 135);
  campo("Recebi(emos) o bloqueto", {}, 0, 112, 200);
  campo("Data", {}, 200, 112, 100);
  campo("Assinatura", {}, 300, 112, 160);
  campo("Data", {}, 460, 112, 100);
  campo("Entregador", {}, 560, 112, 156);
  campo("Local de Pagamento", "txtLocalPagamento", 0, 137, 460, "lblLocalPagamentoEntrega");
  campo("Data Processamento", "txtDataProcessamento", 460, 137, 256);
  c.Titulo({}, "Motivos de não entrega(para uso da empresa entregadora)", 463, 39, 250);
  static const char* const kMotivos[] = {"(  ) Mudou-se",
                                         "(  ) Recusado",
                                         "(  ) Desconhecido",
                                         "(  ) Ausente",
                                         "(  ) Não Procurado",
                                         "(  ) Endereço insuficiente",
                                         "(  ) Não existe n. indicado",
                                         "(  ) Falecido",
                                         "(  ) Outros(anotar no verso)"};
  static const double kColunas[] = {463, 521, 613};
  static const double kLarguras[] = {58, 92, 103};
  // Fills column by column: i / 3 picks the column and i % 3 the row. For i = 5 that is column 1,
  // row 2, so x = 521 and y = 52 + 36 = 88.
  for (int i = 0; i < 9; ++i)
    c.Titulo({}, kMotivos[i], kColunas[i / 3], 52 + 18 * (i % 3), kLarguras[i / 3])
        .setFont({"Arial", 5});
  c.Corte(173);
}

// The grid shared by the payer's receipt, the registration slip and the compensation slip.
void ParteCompleta(Construtor& c, const EstiloBoleto& e, Parte parte) {
  const QString suf = SufixoParte(parte);
  const bool recibo = parte == Parte::Recibo;
  // The registration slip lies two pixels higher; the unregistered receipt's taller
  // beneficiary block pushes every row below it down.
  const double dy = parte == Parte::Registro ? -2 : 0;
  const double ex = e.semRegistro && recibo ? 21 : 0;
  // Maps a nominal row to its place in this part. Row 84 lands on 82 in the registration slip and
  // on 105 in the unregistered receipt, while row 59 of that receipt stays at 59 because the extra
  // 21 starts at 84.
  const auto Y = [&](double y) { return y + dy + (y >= 84 ? ex : 0); };

  CaixaBanco(c, e, int(parte), suf, 136, 136, 84, 10, 18);
  // The heading right of the bank code depends on the part and, for the receipt, on the style.
  // Some labels therefore exist in certain styles only, and the filling has to choose them by
  // form.
  switch (parte) {
    case Parte::Compensacao:
      c.Valor("txtLinhaDigitavel3", 225, 12, 481, 20, Qt::AlignHCenter, 12);
      break;
    case Parte::Registro:
      c.Valor("lblFichaCaixa", 225, 12, 481, 20, Qt::AlignRight, 12)
          .setCaption("Ficha de Registro");
      break;
    case Parte::Recibo:
      if (e.semRegistro) {
        c.Valor("lblCNR", 225, 12, 330, 20, Qt::AlignRight, 12)
            .setCaption("CNR - COBRANÇA NÃO REGISTRADA");
        c.Valor("lblReciboSacado", 560, 13, 146, 20, Qt::AlignRight, 11).setCaption(e.recibo);
      } else if (e.caixa) {
        c.Valor("lblReciboSacado", 225, 0, 481, 13, Qt::AlignRight, 9).setCaption(e.recibo);
        c.Valor("txtLinhaDigitavel4", 225, 14, 481, 20, Qt::AlignHCenter, 12);
      } else {
        // The slip title and the digit line below overlap on purpose of space: the filling shows
        // one of them and hides the other.
        c.Valor("lblReciboPagador", 225, 0, 481, 14, Qt::AlignRight, 10)
            .setCaption("Recibo Pagador");
        c.Valor("lblReciboSacado", 225, 13, 481, 20, Qt::AlignRight, 11).setCaption(e.recibo);
        c.Valor("txtLinhaDigitavel", 225, 15, 481, 20, Qt::AlignRight, 11);
      }
      break;
    // The delivery receipt is drawn by ComprovanteEntrega; this case just completes the switch.
    case Parte::Entrega:
      break;
  }

  // Rules.
  for (double y : {59.0, 84.0, 108.0, 132.0, 252.0, 309.0})
    c.H(Y(y));
  // These rules separate the amounts and stay in the right column, so the instructions on the left
  // have one undivided area.
  for (double y : {156.0, 180.0, 204.0, 228.0})
    c.H(Y(y), kColuna);
  // With the taller beneficiary block the rule of row 84 moves to 105. This extra one at 84 still
  // closes the agency box and opens the bank's own box beneath it.
  if (ex > 0) c.H(84 + dy, kColuna);
  c.V(kColuna, Y(37), Y(309));
  for (double x : {125.0, 229.0, 309.0, 381.0})
    c.V(x, Y(84), Y(108));
  // The line at 96 splits off the CIP box and is left out when the style has none. The line at
  // especieDireita must match the currency boxes built further down, which use the same value.
  for (double x : {96.0, 125.0, 180.0, e.especieDireita, 381.0})
    if (x != 96 || e.cip) c.V(x, Y(108), Y(132));

  // Takes the box edges and a nominal row and applies Y itself, so callers must not shift the row
  // first. An empty name is passed on empty; adding the suffix to it would give several titles the
  // same name.
  const auto titulo = [&](const QString& nome, const QString& texto, double x0, double x1,
                          double y) -> Label& {
    return c.Titulo(nome.isEmpty() ? QString() : nome + suf, texto, x0 + 3, Y(y) + 1, x1 - x0 - 6);
  };
  // Same box convention as titulo, with the value 10 below the top of the box.
  const auto valor = [&](const QString& nome, double x0, double x1, double y,
                         Qt::Alignment a = Qt::AlignHCenter, double tamanho = 8,
                         bool negrito = false) -> Label& {
    return c.Valor(nome + suf, x0 + 3, Y(y) + 10, x1 - x0 - 6, 12, a, tamanho, negrito);
  };

  // Payment place and due date.
  titulo("lblLocalPagamento", e.localPagamento, 0, kColuna, 37);
  valor("txtLocalPagamento", 0, kColuna, 37, Qt::AlignLeft);
  // The unregistered form splits the due date box at 612 to make room for the instalment.
  if (e.semRegistro) {
    c.V(612, Y(37), Y(59));
    titulo({}, "Parcela", kColuna, 612, 37);
    valor("txtParcela", kColuna, 612, 37, Qt::AlignHCenter, 9, true);
    titulo({}, "Vencimento", 612, kDireita, 37);
    c.Valor("txtDataVencimento" + suf, 615, Y(37) + 10, 98, 12, Qt::AlignHCenter, 9, true);
  } else {
    titulo({}, "Vencimento", kColuna, kDireita, 37);
    valor("txtDataVencimento", kColuna, kDireita, 37, Qt::AlignRight, 9, true);
  }

  // Beneficiary; the filling moves the name and its title by the address it has.
  c.Titulo("lblNomeCedente" + suf, e.beneficiario, 3, 61, 300);
  c.Valor("txtNomeCedente" + suf, 8, 72, 500, 11);
  // The address label exists only in registered forms. The unregistered receipt has two address
  // lines instead, at 84 and 95, inside the 21 units that ex adds.
  if (!e.semRegistro) {
    c.Valor("txtEnderecoCedente" + suf, 48, 74, 460, 9, Qt::AlignLeft, 5);
  } else if (recibo) {
    // These two names carry no suffix because they occur in the receipt alone.
    c.Valor("txtCedenteRuaNumeroComplementoBairro", 8, 84, 500, 10, Qt::AlignLeft, 7);
    c.Valor("txtCedenteCEPEstado", 8, 95, 500, 10, Qt::AlignLeft, 7);
    c.Titulo({}, "Para Uso do Banco", kColuna + 3, 85 + dy, 198);
  }
  c.Titulo({}, e.agenciaCodigo, kColuna + 3, Y(59) + 1, 198);
  c.Valor("txtAgenciaCodigoCedente" + suf, kColuna + 3, Y(59) + 11, 198, 12, Qt::AlignRight);

  // Document row.
  struct Caixa {
    // An empty title means that the text comes from the style instead of this table.
    const char* titulo;
    const char* campo;
    double x0, x1;
  };
  const Caixa documento[] = {{"", "txtDataDocumento", 0, 125},
                             {"Número do Documento", "txtNumeroDocumento", 125, 229},
                             {"Espécie Doc.", "txtEspecieDocumento", 229, 309},
                             {"Aceite", "txtAceite", 309, 381},
                             {"Data do Processamento", "txtDataProcessamento", 381, kColuna}};
  for (const Caixa& k : documento) {
    titulo({}, *k.titulo ? QString(k.titulo) : e.dataDocumento, k.x0, k.x1, 84);
    valor(k.campo, k.x0, k.x1, 84);
  }
  titulo({}, "Nosso Número", kColuna, kDireita, 84);
  valor("txtNossoNumero", kColuna, kDireita, 84, Qt::AlignRight);

  // Currency row.
  std::vector<Caixa> moeda;
  // Both variants cover 0 to 125, so the boxes after them keep their places with or without CIP.
  if (e.cip)
    moeda = {{"Uso do Banco", "txtUsoBanco", 0, 96}, {"CIP", "txtCIP", 96, 125}};
  else
    moeda = {{"Uso do Banco", "txtUsoBanco", 0, 125}};
  moeda.push_back({"Carteira", "txtCarteira", 125, 180});
  moeda.push_back({"", "txtEspecieMoeda", 180, e.especieDireita});
  moeda.push_back({"", "txtQuantidadeMoeda", e.especieDireita, 381});
  moeda.push_back({"", "txtValorMoeda", 381, kColuna});
  const QString titulosMoeda[] = {e.especie, e.quantidade, e.valor};
  // Counts the untitled boxes and hands them the style's texts in order, so the order of the boxes
  // must match titulosMoeda. A fourth untitled box would read past the end of that array.
  int semTitulo = 0;
  for (const Caixa& k : moeda) {
    titulo({}, *k.titulo ? QString(k.titulo) : titulosMoeda[semTitulo++], k.x0, k.x1, 108);
    valor(k.campo, k.x0, k.x1, 108);
  }
  titulo({}, "(=) Valor do Documento", kColuna, kDireita, 108);
  valor("txtValorDocumento", kColuna, kDireita, 108, Qt::AlignRight, 9, true);
  // A default currency text; the filling writes its own over it.
  if (Label* especie = dynamic_cast<Label*>(c.banda().find("txtEspecieMoeda" + suf)))
    especie->setCaption("R$");

  // Instructions and the amounts beside them.
  titulo("lblInstrucoes", e.instrucoes, 0, kColuna, 132);
  Memo& memo = c.banda().add<Memo>("txtInstrucoes" + suf);
  memo.setFont({"Arial", 7});
  memo.setWholeLinesOnly(true);
  memo.setBounds(3, Y(143), 505, 105);
  if (e.asbace) {
    // The receipt's key label ends in 1 rather than in the part suffix, and Grade builds the name
    // by the same rule.
    const QString n = parte == Parte::Recibo ? "1" : suf;
    c.Valor("txtChaveASBACE" + n, 3, Y(241), 505, 10, Qt::AlignLeft, 6, true)
        .setCaption("CHAVE ASBACE");
  }
  // In this table titulo holds the name of the title label, not its text. The two named ones can
  // be blanked by the filling. The x values stay 0 because every box lies in the right column.
  const Caixa valores[] = {{"", "txtValorDescontoAbatimento", 0, 0},
                           {"lblOutrasDeducoes", "txtValorDescontoAbatimentoB", 0, 0},
                           {"", "txtValorMoraMulta", 0, 0},
                           {"lblOutrosAcrescimos", "txtValorMoraMultaB", 0, 0},
                           {"", "txtValorCobrado", 0, 0}};
  const QString titulosValores[] = {e.desconto, e.outrasDeducoes, e.moraMulta,
                                    "(+) Outros Acréscimos", "(=) Valor Cobrado"};
  // Rows are 24 apart, in step with the short rules above: the last one, i = 4, starts at 132 + 96
  // = 228.
  for (int i = 0; i < 5; ++i) {
    titulo(valores[i].titulo, titulosValores[i], kColuna, kDireita, 132 + 24 * i);
    valor(valores[i].campo, kColuna, kDireita, 132 + 24 * i, Qt::AlignRight);
  }

  // Payer and guarantor.
  titulo("lblSacado", e.pagador, 0, 32, 252).setAutoSize(true);
  for (int i = 0; i < 3; ++i) {
    static const char* const kLinhas[] = {"txtSacadoNome", "txtSacadoRuaNumeroComplemento",
                                          "txtSacadoCEPBairroCidadeEstado"};
    c.Valor(kLinhas[i] + suf, 32, Y(254) + 12 * i, 478, 11);
  }
  titulo({}, e.cpfPagador, kColuna, kDireita, 252);
  c.Valor("txtSacadoCPFCGC" + suf, kColuna + 3, Y(262), 198, 11);
  titulo({}, "Código de Baixa", kColuna, kDireita, 275);
  c.Valor("txtCodigoBaixa" + suf, kColuna + 3, Y(285), 198, 11);
  c.Titulo("lblSacadoAvalista" + suf, "Sacador / Avalista ", 3, Y(298), 66);
  c.Valor("txtSacadoAvalistaNome" + suf, 70, Y(297), 300, 10, Qt::AlignLeft, 6, true);
  c.Valor("txtSacadoAvalistaCPFCGC" + suf, 381, Y(297), 130, 10, Qt::AlignLeft, 6, true);

  c.Titulo({},
           parte == Parte::Compensacao ? "Autenticação mecânica - Ficha de Compensação"
                                       : "Autenticação mecânica",
           516, Y(311), 200);
  switch (parte) {
    case Parte::Compensacao: {
      // The fixed 316 needs no Y, since both dy and ex are 0 in the compensation slip.
      Image& barras = c.Figura("imgCodigoBarras3", e.barrasX, 316, e.barrasLargura, e.barrasAltura);
      // Smoothing would blur the edges of the bars, whose widths carry the code.
      barras.setSmooth(false);
      barras.setDrawAsBars(true);
      break;
    }
    case Parte::Recibo: {
      const QString cheque[] = {
          "Recebimento através do cheque núm.                             do banco",
          "Esta quitação só terá validade após o pagamento do cheque pelo", e.bancoPagador};
      for (int i = 0; i < 3; ++i)
        c.Titulo({}, cheque[i], 8, Y(311) + 8 * i, 300);
      // The cut follows the shifted rows: 343 normally, 364 in the unregistered receipt.
      double corte = 343 + ex;
      if (e.caixa) {
        static const char* const kAviso[] = {
            "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
            "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
            "Ouvidoria: 0800 725 7474 - caixa.gov.br"};
        for (int i = 0; i < 3; ++i)
          c.Valor(QString("lblAvisoCaixa%1").arg(i + 1), 8, Y(338) + 9 * i, 500, 10, Qt::AlignLeft,
                  7)
              .setCaption(kAviso[i]);
        // The third notice starts at 338 + 18 = 356, below the usual cut, so the cut moves down
        // past it.
        corte = 368;
      }
      c.Corte(corte);
      break;
    }
    case Parte::Registro:
      c.Corte(333);
      break;
    case Parte::Entrega:
      break;
  }
}

}  // namespace

// The returned pointers refer to bands obtained from r, so they must not be used after the report
// is gone. Their order is delivery, receipt, registration, compensation.
BandasBoleto MontarBoleto(report::Report& r, const EstiloBoleto& e) {
  r.pageSetup().setPaper(QPageSize::A4);
  r.pageSetup().setMarginsMm(10, 5, 10, 0);
  // No data set is attached here, so the report and its two sub-detail bands are told to print
  // even when empty.
  r.setPrintIfEmpty(true);
  r.setCopies(1);
  r.setDeviceType(report::DeviceType::Printer);
  r.setShowPrintDialog(false);
  // The preview shows the whole page and saves PDF files.
  if (e.previewJanela) r.setPreviewWindowSize(QSize(500, 500));
  // Must be declared once for the whole report; a counter per band would produce the same numbered
  // names four times.
  int contador = 0;

  Band& entrega = r.title();
  entrega.setName("QRBandComprovanteEntrega");
  entrega.setHeight(187);
  Construtor ce(entrega, contador);
  ComprovanteEntrega(ce, e);

  Band& recibo = r.addSubDetail("QRSubDetail1");
  // The receipt's height comes from the style because notices or a taller beneficiary block change
  // its length; the registration slip has the same rows in every style and uses a fixed one.
  recibo.setHeight(e.alturaRecibo);
  recibo.setPrintIfEmpty(true);
  Construtor cr(recibo, contador);
  ParteCompleta(cr, e, Parte::Recibo);

  Band& registro = r.addSubDetail("QRFichaRegistro");
  registro.setHeight(339);
  registro.setPrintIfEmpty(true);
  Construtor cg(registro, contador);
  ParteCompleta(cg, e, Parte::Registro);

  Band& compensacao = r.summary();
  compensacao.setName("bandDetalhe");
  compensacao.setHeight(e.alturaCompensacao);
  Construtor cc(compensacao, contador);
  ParteCompleta(cc, e, Parte::Compensacao);
  return {&entrega, &recibo, &registro, &compensacao};
}

}  // namespace bankslip::forms
