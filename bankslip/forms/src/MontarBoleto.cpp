#include "MontarBoleto.h"

#include "EstiloBoleto.h"

#include "bankslip/forms/fvlBoleto5.h"
#include "report/Report.h"
#include "report/Units.h"

#include <QFontMetricsF>

#include <cmath>
#include <string_view>
#include <vector>

namespace bankslip::forms {

namespace {

using report::Band;
using report::Image;
using report::Label;
using report::Line;
using report::Memo;
using report::Shape;

constexpr double kDireita = 716;  // right edge of the boxes
constexpr double kColuna = 512;   // the right column of amounts

// Adds the elements of one band; rules and box titles get numbered names.
class Construtor {
 public:
  Construtor(Band& banda, int& contador) : m_banda(banda), m_contador(contador) {}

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
    l.setFont({"Arial", tamanho, negrito});
    l.setAlignment(a | Qt::AlignTop);
    // Never lower than a line of its font, so no value loses its descenders at the box.
    l.setBounds(x, y, w, std::max(h, std::ceil(QFontMetricsF(report::fontFor(l.font())).height())));
    return l;
  }
  void H(double y, double x0 = 0, double x1 = kDireita) {
    Line& l = m_banda.add<Line>(Numerado("QRShapeH"));
    l.setPosition(Line::Position::Top);
    l.setWeight(0.75);
    l.setBounds(x0, y, x1 - x0, 1);
  }
  void V(double x, double y0, double y1) {
    Line& l = m_banda.add<Line>(Numerado("QRShapeV"));
    l.setPosition(Line::Position::Left);
    l.setWeight(0.75);
    l.setBounds(x, y0, 1, y1 - y0);
  }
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
  QString Numerado(const char* prefixo) { return QString(prefixo) + QString::number(++m_contador); }

  Band& m_banda;
  int& m_contador;
};

// Where the bank box of a part puts its name, its code and their fonts.
struct GeometriaQuadro {
  double larguraNome, codigoX, larguraCodigo, pontosNome, pontosCodigo;
};
constexpr GeometriaQuadro kQuadroEntrega{140, 141, 84, 9, 16};
constexpr GeometriaQuadro kQuadroGrade{136, 136, 84, 10, 18};

// Bank box of a part: logo pictures, name label and code; the part writes its heading beside.
void QuadroBanco(Construtor& c, const EstiloBoleto& e, Parte parte, const GeometriaQuadro& g) {
  const QString suf = SufixoParte(parte);
  for (const LogoBoleto& logo : e.logos) {
    const QString& nome = logo.nomes[int(parte)];
    if (!nome.isEmpty()) c.Figura(nome, 3, 2, g.larguraNome - 6, 32);
  }
  if (e.nomesBanco)
    c.Valor("txtNomeBanco" + suf, 0, 8, g.larguraNome, 26, Qt::AlignHCenter, g.pontosNome, true);
  c.V(g.codigoX, 0, 36);
  c.V(g.codigoX + g.larguraCodigo, 0, 36);
  c.Valor("txtCodigoBanco" + suf, g.codigoX, 5, g.larguraCodigo, 28, Qt::AlignHCenter,
          g.pontosCodigo, true)
      .setCaption("000-0");
  c.H(36);
}

void ComprovanteEntrega(Construtor& c, const EstiloBoleto& e) {
  const QString s = SufixoParte(Parte::Entrega);
  QuadroBanco(c, e, Parte::Entrega, kQuadroEntrega);
  c.Valor("QRLabelComprovante", 226, 14, 481, 18, Qt::AlignRight, 11)
      .setCaption("Comprovante de Entrega");
  const auto campo = [&](const QString& titulo, const QString& nome, double x, double y, double w,
                         const QString& tituloNome = {}) {
    c.Titulo(tituloNome, titulo, x + 3, y, w - 6);
    if (!nome.isEmpty()) c.Valor(nome + s, x + 3, y + 10, w - 6, 11, Qt::AlignLeft, 7);
  };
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
  for (int i = 0; i < 9; ++i)
    c.Titulo({}, kMotivos[i], kColunas[i / 3], 52 + 18 * (i % 3), kLarguras[i / 3])
        .setFont({"Arial", 5});
  c.Corte(173);
}

// A box of the grid: its title over its value, between x0 and x1; `nomeTitulo` names the few
// titles that the filling writes.
struct Quadro {
  QString titulo;
  const char* campo;
  double x0, x1;
  const char* nomeTitulo = "";
};

// How a part's grid departs from the compensation slip's.
struct Desvio {
  double dy = 0;                      // the registration slip lies two pixels higher
  bool enderecoEmDuasLinhas = false;  // the unregistered receipt's taller beneficiary block
};

// The grid that the payer's receipt, the registration slip and the compensation slip share,
// drawn into one part with the part's suffix on every field.
class Grade {
 public:
  Grade(Construtor& c, const EstiloBoleto& e, Parte parte, Desvio desvio = {})
      : m_c(c),
        m_e(e),
        m_parte(parte),
        m_suf(SufixoParte(parte)),
        m_dy(desvio.dy),
        m_enderecoEmDuasLinhas(desvio.enderecoEmDuasLinhas) {}

  void QuadroBanco() { forms::QuadroBanco(m_c, m_e, m_parte, kQuadroGrade); }
  // Every box from the payment place to the authentication line, in the form's order.
  void Corpo(const QString& autenticacao) {
    Regras();
    LocalEVencimento();
    Beneficiario();
    LinhaDocumento();
    LinhaMoeda();
    Instrucoes();
    Valores();
    Pagador();
    m_c.Titulo({}, autenticacao, 516, Y(311), 200);
  }
  // A row of the compensation slip's grid as it stands in this part; the taller beneficiary
  // block pushes every row below it down.
  double Y(double y) const { return y + m_dy + (y >= 84 && m_enderecoEmDuasLinhas ? 21 : 0); }

 private:
  std::vector<Quadro> QuadrosDocumento() const {
    return {{m_e.dataDocumento, "txtDataDocumento", 0, 125},
            {"Número do Documento", "txtNumeroDocumento", 125, 229},
            {"Espécie Doc.", "txtEspecieDocumento", 229, 309},
            {"Aceite", "txtAceite", 309, 381},
            {"Data do Processamento", "txtDataProcessamento", 381, kColuna}};
  }
  std::vector<Quadro> QuadrosMoeda() const {
    std::vector<Quadro> q;
    if (m_e.cip)
      q = {{"Uso do Banco", "txtUsoBanco", 0, 96}, {"CIP", "txtCIP", 96, 125}};
    else
      q = {{"Uso do Banco", "txtUsoBanco", 0, 125}};
    q.push_back({"Carteira", "txtCarteira", 125, 180});
    q.push_back({m_e.especie, "txtEspecieMoeda", 180, m_e.especieDireita});
    q.push_back({m_e.quantidade, "txtQuantidadeMoeda", m_e.especieDireita, 381});
    q.push_back({m_e.valor, "txtValorMoeda", 381, kColuna});
    return q;
  }

  Label& Titulo(const QString& nome, const QString& texto, double x0, double x1, double y) {
    return m_c.Titulo(nome.isEmpty() ? QString() : nome + m_suf, texto, x0 + 3, Y(y) + 1,
                      x1 - x0 - 6);
  }
  Label& Valor(const QString& nome, double x0, double x1, double y,
               Qt::Alignment a = Qt::AlignHCenter, double tamanho = 8, bool negrito = false) {
    return m_c.Valor(nome + m_suf, x0 + 3, Y(y) + 10, x1 - x0 - 6, 12, a, tamanho, negrito);
  }
  Label& Campo(const Quadro& q, double y, Qt::Alignment a = Qt::AlignHCenter, double tamanho = 8,
               bool negrito = false) {
    Titulo(q.nomeTitulo, q.titulo, q.x0, q.x1, y);
    return Valor(q.campo, q.x0, q.x1, y, a, tamanho, negrito);
  }

  void Regras() {
    for (double y : {59.0, 84.0, 108.0, 132.0, 252.0, 309.0})
      m_c.H(Y(y));
    for (double y : {156.0, 180.0, 204.0, 228.0})
      m_c.H(Y(y), kColuna);
    if (m_enderecoEmDuasLinhas) m_c.H(84 + m_dy, kColuna);
    m_c.V(kColuna, Y(37), Y(309));
    // Between the boxes of the document and currency rows.
    const auto entre = [&](const std::vector<Quadro>& quadros, double y) {
      for (size_t i = 1; i < quadros.size(); ++i)
        m_c.V(quadros[i].x0, Y(y), Y(y + 24));
    };
    entre(QuadrosDocumento(), 84);
    entre(QuadrosMoeda(), 108);
  }

  void LocalEVencimento() {
    Titulo("lblLocalPagamento", m_e.localPagamento, 0, kColuna, 37);
    Valor("txtLocalPagamento", 0, kColuna, 37, Qt::AlignLeft);
    if (m_e.semRegistro) {
      m_c.V(612, Y(37), Y(59));
      Campo({"Parcela", "txtParcela", kColuna, 612}, 37, Qt::AlignHCenter, 9, true);
      Titulo({}, "Vencimento", 612, kDireita, 37);
      m_c.Valor("txtDataVencimento" + m_suf, 615, Y(37) + 10, 98, 12, Qt::AlignHCenter, 9, true);
    } else {
      Campo({"Vencimento", "txtDataVencimento", kColuna, kDireita}, 37, Qt::AlignRight, 9, true);
    }
  }

  // The filling moves the name and its title by the address it has.
  void Beneficiario() {
    m_c.Titulo("lblNomeCedente" + m_suf, m_e.beneficiario, 3, 61, 300);
    m_c.Valor("txtNomeCedente" + m_suf, 8, 72, 500, 11);
    if (!m_e.semRegistro) m_c.Valor("txtEnderecoCedente" + m_suf, 48, 74, 460, 9, Qt::AlignLeft, 5);
    if (m_enderecoEmDuasLinhas) {
      m_c.Valor("txtCedenteRuaNumeroComplementoBairro", 8, 84, 500, 10, Qt::AlignLeft, 7);
      m_c.Valor("txtCedenteCEPEstado", 8, 95, 500, 10, Qt::AlignLeft, 7);
      m_c.Titulo({}, "Para Uso do Banco", kColuna + 3, 85 + m_dy, 198);
    }
    m_c.Titulo({}, m_e.agenciaCodigo, kColuna + 3, Y(59) + 1, 198);
    m_c.Valor("txtAgenciaCodigoCedente" + m_suf, kColuna + 3, Y(59) + 11, 198, 12, Qt::AlignRight);
  }

  void LinhaDocumento() {
    for (const Quadro& q : QuadrosDocumento())
      Campo(q, 84);
    Campo({"Nosso Número", "txtNossoNumero", kColuna, kDireita}, 84, Qt::AlignRight);
  }

  void LinhaMoeda() {
    for (const Quadro& q : QuadrosMoeda()) {
      Label& valor = Campo(q, 108);
      if (q.campo == std::string_view("txtEspecieMoeda")) valor.setCaption("R$");  // design text
    }
    Campo({"(=) Valor do Documento", "txtValorDocumento", kColuna, kDireita}, 108, Qt::AlignRight,
          9, true);
  }

  // The instructions memo and, on the 021 form, the ASBACE line at its foot.
  void Instrucoes() {
    Titulo("lblInstrucoes", m_e.instrucoes, 0, kColuna, 132);
    Memo& memo = m_c.banda().add<Memo>("txtInstrucoes" + m_suf);
    memo.setFont({"Arial", 7});
    memo.setWholeLinesOnly(true);
    memo.setBounds(3, Y(143), 505, 105);
    // The 021 form numbers its three full parts 1 to 3.
    if (m_e.asbace)
      m_c.Valor("txtChaveASBACE" + QString::number(int(m_parte)), 3, Y(241), 505, 10, Qt::AlignLeft,
                6, true)
          .setCaption("CHAVE ASBACE");
  }

  // The amounts beside the instructions.
  void Valores() {
    const Quadro valores[] = {
        {m_e.desconto, "txtValorDescontoAbatimento", kColuna, kDireita},
        {m_e.outrasDeducoes, "txtValorDescontoAbatimentoB", kColuna, kDireita, "lblOutrasDeducoes"},
        {m_e.moraMulta, "txtValorMoraMulta", kColuna, kDireita},
        {"(+) Outros Acréscimos", "txtValorMoraMultaB", kColuna, kDireita, "lblOutrosAcrescimos"},
        {"(=) Valor Cobrado", "txtValorCobrado", kColuna, kDireita}};
    for (int i = 0; i < 5; ++i)
      Campo(valores[i], 132 + 24 * i, Qt::AlignRight);
  }

  // Payer and guarantor.
  void Pagador() {
    Titulo("lblSacado", m_e.pagador, 0, 32, 252).setAutoSize(true);
    static const char* const kLinhas[] = {"txtSacadoNome", "txtSacadoRuaNumeroComplemento",
                                          "txtSacadoCEPBairroCidadeEstado"};
    for (int i = 0; i < 3; ++i)
      m_c.Valor(kLinhas[i] + m_suf, 32, Y(254) + 12 * i, 478, 11);
    Titulo({}, m_e.cpfPagador, kColuna, kDireita, 252);
    m_c.Valor("txtSacadoCPFCGC" + m_suf, kColuna + 3, Y(262), 198, 11);
    Titulo({}, "Código de Baixa", kColuna, kDireita, 275);
    m_c.Valor("txtCodigoBaixa" + m_suf, kColuna + 3, Y(285), 198, 11);
    m_c.Titulo("lblSacadoAvalista" + m_suf, "Sacador / Avalista ", 3, Y(298), 66);
    m_c.Valor("txtSacadoAvalistaNome" + m_suf, 70, Y(297), 300, 10, Qt::AlignLeft, 6, true);
    m_c.Valor("txtSacadoAvalistaCPFCGC" + m_suf, 381, Y(297), 130, 10, Qt::AlignLeft, 6, true);
  }

  Construtor& m_c;
  const EstiloBoleto& m_e;
  Parte m_parte;
  QString m_suf;
  double m_dy;
  bool m_enderecoEmDuasLinhas;
};

// The receipt's top right: the unregistered form's CNR heading; bank 104's typeable line under
// a small heading; or the heading that the filling may swap for the typeable line.
void TopoRecibo(Construtor& c, const EstiloBoleto& e) {
  if (e.semRegistro) {
    c.Valor("lblCNR", 225, 12, 330, 20, Qt::AlignRight, 12)
        .setCaption("CNR - COBRANÇA NÃO REGISTRADA");
    c.Valor("lblReciboSacado", 560, 13, 146, 20, Qt::AlignRight, 11).setCaption(e.recibo);
  } else if (e.linhaDigitavelRecibo) {
    c.Valor("lblReciboSacado", 225, 0, 481, 13, Qt::AlignRight, 9).setCaption(e.recibo);
    c.Valor("txtLinhaDigitavel4", 225, 14, 481, 20, Qt::AlignHCenter, 12);
  } else {
    c.Valor("lblReciboPagador", 225, 0, 481, 14, Qt::AlignRight, 10).setCaption("Recibo Pagador");
    c.Valor("lblReciboSacado", 225, 13, 481, 20, Qt::AlignRight, 11).setCaption(e.recibo);
    c.Valor("txtLinhaDigitavel", 225, 15, 481, 20, Qt::AlignRight, 11);
  }
}

void ReciboDoPagador(Construtor& c, const EstiloBoleto& e) {
  Grade g(c, e, Parte::Recibo, {.enderecoEmDuasLinhas = e.semRegistro});
  g.QuadroBanco();
  TopoRecibo(c, e);
  g.Corpo("Autenticação mecânica");
  const QString cheque[] = {
      "Recebimento através do cheque núm.                             do banco",
      "Esta quitação só terá validade após o pagamento do cheque pelo", e.bancoPagador};
  for (int i = 0; i < 3; ++i)
    c.Titulo({}, cheque[i], 8, g.Y(311) + 8 * i, 300);
  for (size_t i = 0; i < e.avisoRecibo.size(); ++i)
    c.Valor(QString("lblAvisoRecibo%1").arg(i + 1), 8, g.Y(338) + 9 * double(i), 500, 10,
            Qt::AlignLeft, 7)
        .setCaption(e.avisoRecibo[i]);
  c.Corte(e.avisoRecibo.empty() ? g.Y(343) : 368);  // below the notice, where there is one
}

void FichaRegistro(Construtor& c, const EstiloBoleto& e) {
  Grade g(c, e, Parte::Registro, {.dy = -2});
  g.QuadroBanco();
  c.Valor("lblFichaCaixa", 225, 12, 481, 20, Qt::AlignRight, 12).setCaption("Ficha de Registro");
  g.Corpo("Autenticação mecânica");
  c.Corte(333);
}

void FichaCompensacao(Construtor& c, const EstiloBoleto& e) {
  Grade g(c, e, Parte::Compensacao);
  g.QuadroBanco();
  c.Valor("txtLinhaDigitavel3", 225, 12, 481, 20, Qt::AlignHCenter, 12);
  g.Corpo("Autenticação mecânica - Ficha de Compensação");
  Image& barras = c.Figura("imgCodigoBarras3", e.barrasX, 316, e.barrasLargura, e.barrasAltura);
  barras.setSmooth(false);
  barras.setDrawAsBars(true);
}

// Builds one band with its part's routine; rules and untitled labels are numbered across the
// whole form.
void MontarParte(Band& banda, double altura, int& contador, const EstiloBoleto& e,
                 void (*parte)(Construtor&, const EstiloBoleto&)) {
  banda.setHeight(altura);
  Construtor c(banda, contador);
  parte(c, e);
}

}  // namespace

BandasBoleto MontarBoleto(report::Report& r, const EstiloBoleto& e) {
  r.pageSetup().setPaper(QPageSize::A4);
  r.pageSetup().setMarginsMm(10, 5, 10, 0);
  r.setPrintIfEmpty(true);
  r.setCopies(1);
  r.setDeviceType(report::DeviceType::Printer);
  r.setShowPrintDialog(false);
  // The preview opens where the slip's small print reads (the previews' own rule, not the whole
  // page, which at 500 pixels cannot be read) and saves PDF files.
  if (e.previewJanela) r.setPreviewWindowSize(QSize(500, 500));
  int contador = 0;

  Band& entrega = r.title();
  entrega.setName("QRBandComprovanteEntrega");
  MontarParte(entrega, 187, contador, e, ComprovanteEntrega);

  Band& recibo = r.addSubDetail("QRSubDetail1");
  recibo.setPrintIfEmpty(true);
  MontarParte(recibo, e.alturaRecibo, contador, e, ReciboDoPagador);

  Band& registro = r.addSubDetail("QRFichaRegistro");
  registro.setPrintIfEmpty(true);
  MontarParte(registro, 339, contador, e, FichaRegistro);

  Band& compensacao = r.summary();
  compensacao.setName("bandDetalhe");
  MontarParte(compensacao, e.alturaCompensacao, contador, e, FichaCompensacao);
  return {&entrega, &recibo, &registro, &compensacao};
}

}  // namespace bankslip::forms
