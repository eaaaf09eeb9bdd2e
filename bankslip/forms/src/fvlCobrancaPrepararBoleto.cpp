/*
 * Fills a slip form that has already been laid out with the data of one title. Each public
 * function runs a Preenchimento for its own kind of form. Executar validates the title, works out
 * once what the parts share (bank code and face, adjusted texts, instructions, bar code), then
 * writes it part by part: Entrega for the delivery receipt, Grade for the three parts with the
 * common grid. Labels are reached by name plus part suffix, so the form must have been built in
 * the matching style. Later steps read members, and even captions, set by earlier ones, so the
 * order of calls matters.
 */
#include "bankslip/forms/fvlCobrancaPrepararBoleto.h"

#include "bankslip/AjustarTexto.h"
#include "bankslip/BankRegistry.h"
#include "bankslip/FaceBoleto.h"
#include "bankslip/forms/AmbienteBoleto.h"
#include "bankslip/forms/fvlBoleto5.h"
#include "bankslip/fvlCobCodBar.h"
#include "bankslip/fvlCobranca.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace bankslip::forms {

namespace {

using report::Label;

// What the filling does differs by the form it writes.
using Formulario = FormularioBoleto;

// In these Delphi-style edit masks a backslash makes the next character literal, and the last
// field is the blank character. Applied to 12345678901, this one gives 123.456.789-01.
const QString kMascaraCPF = QStringLiteral("!000\\.000\\.000\\-00;0; ");
const QString kMascaraCNPJ = QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; ");
const QString kMascaraCEP = QStringLiteral("00000-000;0; ");

// A date of 0 is "not set": an empty box, not 30/12/1899.
QString Data(TDateTime d) {
  return d == TDateTime() ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), d);
}
// The comma and point in the pattern stand for the separators in force, so 1234.5 reads 1.234,50
// under Brazilian settings. Zero is printed, as 0,00.
QString Valor(const Currency& v) {
  return FormatCurr(QStringLiteral("#,##0.00"), v);
}
QString ValorInstrucao(const Currency& v) {
  return FormatCurr(QStringLiteral("R$ #,##0.00"), v);
}
// Zero and negative amounts give an empty text, so the box stays blank.
QString ValorPositivo(const Currency& v) {
  return v > Currency() ? Valor(v) : QString();
}
QString Maiusculas(const QString& s) {
  return AnsiUpperCase(s);
}

// Everything the filling computes once and writes into every part.
class Preenchimento {
 public:
  // Holds the title and the form by reference, so both must live until Executar has returned.
  Preenchimento(TfvlTitulo& t, TBoletoForm& f, Formulario formulario)
      : t(t), f(f), formulario(formulario) {}

  void Executar();

 private:
  // Compares the whole text of the correspondent bank's code, so c must be written exactly as the
  // account stores it.
  bool Correspondente(const char* c) const {
    return t.Cedente.ContaBancaria->BancoCorrespondente == QLatin1String(c);
  }
  void Validar() const;
  void TextosBanco();
  void LinhasInstrucao();
  QString TituloRelatorio() const;
  void QuadroBanco(Parte parte);
  QString TituloLocalPagamento(Parte parte) const;
  QString TextoCodigoBanco() const;
  // Payment places are put in capitals, except on the general form when the face asks for the text
  // as typed.
  QString LocalPagamento() const {
    return formulario == Formulario::TBoleto && face.localComoEsta ? t.LocalPagamento
                                                                   : Maiusculas(t.LocalPagamento);
  }
  QString NomeCedente(Parte parte) const;
  void EnderecoCedente(Parte parte);
  void Entrega();
  void Grade(Parte parte);
  void TopoRecibo();

  // Every label of a part is looked up here by its base name plus suffix; a misspelt name shows up
  // only when the form is filled.
  Label& R(const QString& nome, Parte parte) const { return f.Rotulo(nome + SufixoParte(parte)); }
  void Escrever(const QString& nome, Parte parte, const QString& texto) const {
    R(nome, parte).setCaption(texto);
  }

  TfvlTitulo& t;
  TBoletoForm& f;
  Formulario formulario;
  QString codigo;  // three digits, 229 read as 237
  FaceBoleto face;
  QString nomeBanco;
  QString digitoBanco;
  TextosBoleto textos;
  // LinhasInstrucao appends to this list without clearing it, so an object is meant for a single
  // run of Executar.
  QStringList instrucoes;
  // Read from the clock once, so all parts carry the same processing date even around midnight.
  QString hoje;
  QString linhaDigitavel;
  QImage barras;
};

// Runs before anything is written, so a rejected title leaves the form as it was.
void Preenchimento::Validar() const {
  // The empty test comes first because StrToFloat cannot convert an empty text. A number made of
  // zeros alone, such as 0000, is rejected too.
  if (t.NossoNumero.isEmpty() || StrToFloat(t.NossoNumero) == 0)
    throw Exception(QStringLiteral("Nosso Número em branco ou Inválido (") + t.NossoNumero +
                    QStringLiteral(")!"));
}

void Preenchimento::TextosBanco() {
  const TfvlCedente& c = t.Cedente;
  // The face can ask for the beneficiary code alone, but the 104 and 021 forms ignore that and
  // print agency and code, as in 1234/56789.
  textos.AgenciaCodigoCedente = face.agenciaSoCedente && formulario != Formulario::TBoleto104 &&
                                        formulario != Formulario::TBoleto021
                                    ? c.CodigoCedente
                                    : c.ContaBancaria->CodigoAgencia + "/" + c.CodigoCedente;
  textos.NossoNumero = t.NossoNumero;
  // Appends the check digit when the account asks for it: 123 with digit 4 becomes 123-4. The
  // unregistered form leaves it out.
  if (c.ContaBancaria->ImprimirDigitoBoleto == 1 && formulario != Formulario::TBoletoSemRegistro)
    textos.NossoNumero += "-" + t.CalcularDigitoNossoNumero();
  textos.Carteira = t.Carteira;
  // Comes last because it takes the texts built above, together with two fields not yet assigned
  // here.
  FormatarBoleto(t, textos.AgenciaCodigoCedente, textos.NossoNumero, textos.Carteira,
                 textos.EspecieDocumento, textos.UsoBanco);
}

void Preenchimento::LinhasInstrucao() {
  const QStringList proprias = t.Instrucoes.Lines();
  // The title's own lines go in once, either before or after the generated ones. Putting them
  // first is a choice of the face that counts on the general form alone.
  const bool antes = face.instrucoesAntes && formulario == Formulario::TBoleto;
  if (antes) instrucoes += proprias;
  // The generated lines need this flag, and each one also needs its own date or a non-zero amount.
  if (t.GeraObsevacaoPadraoVariaveis == 1) {
    if (t.DataProtesto != TDateTime()) instrucoes << "Protestar em " + Data(t.DataProtesto);
    // A rebate without a date of its own is granted up to the due date.
    if (t.ValorAbatimento != Currency())
      instrucoes << "Conceder abatimento de " + ValorInstrucao(t.ValorAbatimento) +
                        " para pagamento até " +
                        Data(t.DataAbatimento != TDateTime() ? t.DataAbatimento : t.DataVencimento);
    // Unlike the rebate, a discount without a date does not fall back on the due date; the clause
    // is simply left out.
    if (t.ValorDesconto != Currency()) {
      QString l = "Conceder desconto de " + ValorInstrucao(t.ValorDesconto);
      if (t.DataDesconto != TDateTime()) l += " para pagamento até " + Data(t.DataDesconto);
      instrucoes << l;
    }
    if (t.ValorMoraJuros != Currency()) {
      QString l = "Cobrar juros de " + ValorInstrucao(t.ValorMoraJuros) + " por dia de atraso";
      if (t.DataMoraJuros != TDateTime())
        l += " para pagamento a partir de " + Data(t.DataMoraJuros);
      instrucoes << l;
    }
  }
  if (!antes) instrucoes += proprias;
  // With this correspondent bank the slip must identify the company that assigned the title: a
  // warning not to pay it directly, its name and number, and its address. The unregistered form
  // omits the warning and the 021 form omits all three.
  if (Correspondente("320") && formulario != Formulario::TBoleto021) {
    const TfvlCedente& c = t.Cedente;
    // The beneficiary's address is dereferenced unchecked, so it must be set when this branch
    // runs.
    const TfvlEndereco& e = *c.Endereco;
    if (formulario != Formulario::TBoletoSemRegistro)
      instrucoes << "Titulo cedido fiduciariamente, não pagar diretamente a " + c.RazaoSocial;
    instrucoes << c.RazaoSocial + " CNPJ: " + c.NumeroCPFCGC;
    instrucoes << e.Rua + ", " + e.Numero + " - " + e.CEP.Value() + " " + e.Bairro + " " +
                      e.Cidade + " " + e.Estado.Value();
  }
  // The memo shows nine lines; the rest are kept for the caller, and the user is told.
  if (instrucoes.size() > kLinhasInstrucao && Ambiente().aviso)
    Ambiente().aviso(QStringLiteral("O boleto do título %1 tem %2 linhas de instrução; só as "
                                    "%3 primeiras cabem no boleto impresso.")
                         .arg(t.NossoNumero)
                         .arg(instrucoes.size())
                         .arg(kLinhasInstrucao));
}

// Uses nomeBanco, so Executar has to look the bank up before calling it.
QString Preenchimento::TituloRelatorio() const {
  if (formulario == Formulario::TBoletoSemRegistro)
    return "Cobrança - " + t.NumeroDocumento + " - " + nomeBanco + " - Sacado: " + t.Sacado.Nome;
  return " Cobrança - " + t.NumeroDocumento + "  " + nomeBanco + " - Sacado: " + t.Sacado.Nome;
}

// Decides between logo, name or both for the bank box. The name is written first, and the chosen
// mode then keeps, moves, resizes or clears it.
void Preenchimento::QuadroBanco(Parte parte) {
  const QString nome = "txtNomeBanco" + SufixoParte(parte);
  // Stays null in styles without bank name labels, so every use below tests it.
  Label* rotulo = f.Tem(nome) ? &f.Rotulo(nome) : nullptr;
  const auto nomeVazio = [&] {
    if (rotulo) rotulo->setCaption({});
  };
  // A name kept beside a logo stands right of the placeholder's code, on two lines if need be.
  const auto nomeAoLado = [&] {
    if (!rotulo) return;
    // The label spans from 44 to 3 short of the box edge: 140 - 47 = 93 wide in the delivery
    // receipt, 136 - 47 = 89 elsewhere.
    rotulo->setBounds(44, 2, (parte == Parte::Entrega ? 140 : 136) - 47, 32);
    rotulo->setWordWrap(true);
    rotulo->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Logo and name share the box, so the name is raised to keep the picture from covering it.
    f.Banda(parte).bringToFront(*rotulo);
  };
  if (rotulo) rotulo->setCaption(nomeBanco);
  // The three special forms belong to one bank each and use a fixed logo code; only the general
  // form goes on to the mode given by the face.
  switch (formulario) {
    case Formulario::TBoletoSemRegistro:
      f.MostrarLogotipo(parte, "399");
      nomeAoLado();
      return;
    case Formulario::TBoleto104:
      f.MostrarLogotipo(parte, "104");
      nomeVazio();
      return;
    case Formulario::TBoleto021:
      f.MostrarLogotipo(parte, "021");
      return;
    case Formulario::TBoleto:
      break;
  }
  switch (face.quadroBanco) {
    case ModoQuadroBanco::LogoMenosEntrega:
      // The delivery receipt shows the name in large type instead of a logo; the other parts fall
      // through to the plain logo mode.
      if (parte == Parte::Entrega) {
        f.MostrarLogotipo(parte, {});
        if (rotulo) rotulo->font().size = 15;
        return;
      }
      [[fallthrough]];
    case ModoQuadroBanco::Logo:
      // A part without this bank's picture keeps the bank's name instead.
      if (f.MostrarLogotipo(parte, codigo)) nomeVazio();
      return;
    case ModoQuadroBanco::LogoENome:
      f.MostrarLogotipo(parte, codigo);
      nomeAoLado();
      return;
    case ModoQuadroBanco::Nome:
    case ModoQuadroBanco::NomePequeno:
      f.MostrarLogotipo(parte, {});
      if (rotulo) rotulo->font().size = face.quadroBanco == ModoQuadroBanco::NomePequeno ? 8 : 10;
      return;
  }
}

// The texts fixed by the form win, then the face's own text, and last a sentence built around the
// bank name. That name is read back from the label, so QuadroBanco must already have run for the
// same part.
QString Preenchimento::TituloLocalPagamento(Parte parte) const {
  if (formulario == Formulario::TBoletoSemRegistro)
    return QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
  if (formulario == Formulario::TBoleto104) return QStringLiteral("Local de Pagamento");
  if (face.localPagamento) return QString::fromUtf8(face.localPagamento);
  const QString nome = "txtNomeBanco" + SufixoParte(parte);
  return "Local de Pagamento (Pagável preferencialmente em qualquer Agência " +
         (f.Tem(nome) ? f.Texto(nome) : QString()) + ")";
}

// A code text given by the face applies to the general form alone. Otherwise code and digit are
// joined: 237 and 2 give 237-2.
QString Preenchimento::TextoCodigoBanco() const {
  if (formulario == Formulario::TBoleto && face.codigo) return QString::fromUtf8(face.codigo);
  return codigo + "-" + digitoBanco;
}

// The order of the tests decides the result. The 021 form prints the bare name except on the
// registration slip. The correspondent 707 suffix is tested before the delivery receipt, so it
// appears there too. The CNPJ is added on the remaining parts, and only when there is a number to
// show.
QString Preenchimento::NomeCedente(Parte parte) const {
  const TfvlCedente& c = t.Cedente;
  const QString nome = Maiusculas(c.Nome);
  if (formulario == Formulario::TBoleto021 && parte != Parte::Registro) return nome;
  if (Correspondente("707")) return nome + " / BANCO DAYCOVAL S.A";
  if (parte == Parte::Entrega) return nome;
  const bool comCNPJ = formulario == Formulario::TBoletoSemRegistro || Correspondente("637");
  if (comCNPJ && !c.NumeroCPFCGC.isEmpty()) return nome + "      CNPJ: " + c.NumeroCPFCGC;
  return nome;
}

void Preenchimento::EnderecoCedente(Parte parte) {
  const QString suf = SufixoParte(parte);
  Label& nome = f.Rotulo("txtNomeCedente" + suf);
  Label& titulo = f.Rotulo("lblNomeCedente" + suf);
  struct Posicao {
    double nomeTopo, enderecoTopo, nomeEsquerda, tituloTopo;
  };
  // Rows are indexed by int(parte) and must follow the order of the Parte values. With an address
  // the name moves up and right, in the second row from 71 to 61 and from 8 to 48, to make room
  // for the address at 74.
  static const Posicao kCom[] = {
      {0, 0, 0, 0}, {61, 74, 48, 63}, {59, 72, 48, 61}, {63, 76, 48, 65}};
  static const Posicao kSem[] = {{0, 0, 0, 0}, {71, 74, 8, 61}, {68, 72, 8, 59}, {72, 76, 8, 61}};
  // The unregistered form has no address label: its name stands where an address-less one does.
  const bool com = formulario != Formulario::TBoletoSemRegistro &&
                   !t.Cedente.EnderecoCedente.isEmpty() &&
                   !(formulario == Formulario::TBoleto021 && parte == Parte::Compensacao);
  const Posicao& p = (com ? kCom : kSem)[int(parte)];
  nome.setTop(p.nomeTopo);
  nome.setLeft(p.nomeEsquerda);
  titulo.setTop(p.tituloTopo);
  // Must return before the lookup below, because the unregistered layout creates no address label.
  if (formulario == Formulario::TBoletoSemRegistro) return;
  Label& endereco = f.Rotulo("txtEnderecoCedente" + suf);
  endereco.setTop(p.enderecoTopo);
  // Both branches set caption and visibility, so an address from an earlier filling of the same
  // form does not linger.
  if (com) {
    endereco.setCaption(t.Cedente.EnderecoCedente);
    endereco.setVisible(true);
  } else {
    endereco.setCaption({});
    endereco.setVisible(false);
    f.Banda(parte).sendToBack(endereco);
  }
}

void Preenchimento::Entrega() {
  report::Band& banda = f.QRBandComprovanteEntrega();
  // Anything but an explicit yes hides the band and skips its labels. The other path shows it
  // again, in case the form was filled before without it.
  if (t.ImprimeComprovanteEntrega != TImprimeComprovanteEntrega::aSim) {
    banda.setVisible(false);
    return;
  }
  banda.setVisible(true);
  const Parte p = Parte::Entrega;
  QuadroBanco(p);
  // The 021 form keeps the title that the layout gave this box.
  if (formulario != Formulario::TBoleto021)
    f.SetTexto("lblLocalPagamentoEntrega", TituloLocalPagamento(p));
  Escrever("txtLocalPagamento", p, LocalPagamento());
  Escrever("txtCodigoBanco", p, TextoCodigoBanco());
  Escrever("txtDataVencimento", p, Data(t.DataVencimento));
  Escrever("txtNomeCedente", p, NomeCedente(p));
  Escrever("txtAgenciaCodigoCedente", p, textos.AgenciaCodigoCedente);
  Escrever("txtNumeroDocumento", p, t.NumeroDocumento);
  Escrever("txtDataProcessamento", p, hoje);
  Escrever("txtNossoNumero", p, textos.NossoNumero);
  Escrever("txtEspecieMoeda", p, QString::fromUtf8(face.especieMoeda));
  Escrever("txtValorDocumento", p, Valor(t.ValorDocumento));
  Escrever("txtSacadoNome", p, Maiusculas(t.Sacado.Nome));
}

// Fills the receipt's heading, whose labels differ by form. The unregistered one has fixed
// captions, and the 104 one has a separate line for the digits and shows it at all times.
void Preenchimento::TopoRecibo() {
  switch (formulario) {
    case Formulario::TBoletoSemRegistro:
      return;
    case Formulario::TBoleto104:
      f.SetTexto("txtLinhaDigitavel4", linhaDigitavel);
      return;
    case Formulario::TBoleto:
    case Formulario::TBoleto021:
      break;
  }
  report::Band& banda = f.QRSubDetail1();
  Label& linha = f.Rotulo("txtLinhaDigitavel");
  Label& reciboSacado = f.Rotulo("lblReciboSacado");
  Label& reciboPagador = f.Rotulo("lblReciboPagador");
  // Digit line and slip title occupy the same space, so each branch shows one, hides the other and
  // sets the stacking to match. The small heading is shown along with the digit line.
  if (t.Cedente.LinhaDigitavelRecibPagador == QLatin1String("1")) {
    linha.setCaption(linhaDigitavel);
    linha.setVisible(true);
    banda.bringToFront(linha);
    reciboSacado.setVisible(false);
    banda.sendToBack(reciboSacado);
    reciboPagador.setVisible(true);
    reciboPagador.setCaption("Recibo Pagador");
  } else {
    linha.setCaption({});
    linha.setVisible(false);
    banda.sendToBack(linha);
    reciboSacado.setVisible(true);
    banda.bringToFront(reciboSacado);
    reciboPagador.setVisible(false);
    reciboPagador.setCaption({});
  }
}

// Writes one part of the common grid. Boxes that do not apply are written empty rather than
// skipped, so a form used again keeps no old values.
void Preenchimento::Grade(Parte p) {
  const bool geral = formulario == Formulario::TBoleto;
  const bool semRegistro = formulario == Formulario::TBoletoSemRegistro;
  // Has to precede the payment place title, which may quote the bank name that this call leaves in
  // the label.
  QuadroBanco(p);
  Escrever("txtCodigoBanco", p, TextoCodigoBanco());
  if (formulario != Formulario::TBoleto021)
    Escrever("lblLocalPagamento", p, TituloLocalPagamento(p));
  Label& local = R("txtLocalPagamento", p);
  local.setCaption(LocalPagamento());
  // The general form takes the size from the face and the 021 form uses 8; the others keep the
  // size of the layout.
  if (geral) local.font().size = face.pontosLocal;
  if (formulario == Formulario::TBoleto021) local.font().size = 8;
  Escrever("txtDataVencimento", p, Data(t.DataVencimento));
  Escrever("txtNomeCedente", p, NomeCedente(p));
  EnderecoCedente(p);
  if (semRegistro && p == Parte::Recibo) {
    f.SetTexto("txtCedenteRuaNumeroComplementoBairro", t.Cedente.Endereco->Rua);
    f.SetTexto("txtCedenteCEPEstado", t.Cedente.Endereco->Complemento);
  }
  // Only the unregistered layout has an instalment box, so the label must not be looked up for
  // other forms.
  if (semRegistro) Escrever("txtParcela", p, t.Parcela);
  Escrever("txtAgenciaCodigoCedente", p, textos.AgenciaCodigoCedente);

  // Chooses who is named as responsible for the instructions: the guarantor when the account says
  // S, otherwise the beneficiary.
  const bool avalista = t.Cedente.ContaBancaria->BoletoResponsabilidade == QLatin1String("S");
  if (formulario == Formulario::TBoleto104) {
    if (p == Parte::Registro)
      Escrever("lblInstrucoes", p,
               avalista ? "Instruções (Texto de Responsabilidade do Sacador/Avalista.)"
                        : "Instruções (Texto de Responsabilidade do Beneficiário)");
    else
      Escrever("lblInstrucoes", p,
               avalista ? "Instruções (Texto de Responsabilidade do Sacador/Avalista)"
                        : "Instruções (Texto de Responsabilidade do Beneficiário)");
  } else {
    Escrever("lblInstrucoes", p,
             avalista ? "Instruções (Todas as informações deste bloqueto são de exclusiva "
                        "responsabilidade do Sacador/Avalista.)"
                      : "Instruções (Todas as informações deste bloqueto são de exclusiva "
                        "responsabilidade do beneficiário.)");
  }

  Escrever("txtDataDocumento", p, Data(t.DataDocumento));
  Escrever("txtNumeroDocumento", p, t.NumeroDocumento);
  // The CIP box depends on the style, hence the test for the label instead of the form.
  if (f.Tem("txtCIP" + SufixoParte(p))) Escrever("txtCIP", p, t.Cedente.ContaBancaria->CIP);
  // The unregistered form leaves the kind of document blank. On the general form a text from the
  // face wins over the one prepared in TextosBanco.
  Escrever("txtEspecieDocumento", p,
           semRegistro                      ? QString()
           : geral && face.especieDocumento ? QString::fromUtf8(face.especieDocumento)
                                            : textos.EspecieDocumento);
  Escrever("txtAceite", p,
           semRegistro                                    ? QString()
           : t.AceiteDocumento == TAceiteDocumento::adSim ? "S"
                                                          : "N");
  Escrever("txtDataProcessamento", p, semRegistro ? QString() : hoje);
  Escrever("txtNossoNumero", p, textos.NossoNumero);
  Escrever("txtUsoBanco", p, textos.UsoBanco);
  Escrever("txtEspecieMoeda", p,
           semRegistro ? QStringLiteral("REAL")
           : geral     ? QString::fromUtf8(face.especieMoeda)
                       : QStringLiteral("R$"));
  Escrever("txtQuantidadeMoeda", p, {});
  Escrever("txtValorMoeda", p, {});
  Escrever("txtValorDocumento", p, Valor(t.ValorDocumento));
  report::Memo& memo = f.Memo("txtInstrucoes" + SufixoParte(p));
  memo.lines().clear();
  // Every part receives the full list, including the lines beyond those that the memo can show.
  memo.lines() = instrucoes;
  // On the general form the face may replace portfolio 101 with a text of its own; any other
  // portfolio is printed as prepared.
  Escrever("txtCarteira", p,
           geral && face.carteira101 && textos.Carteira == QLatin1String("101")
               ? QString::fromUtf8(face.carteira101)
               : textos.Carteira);
  Escrever("txtValorDescontoAbatimento", p, ValorPositivo(t.DescontoAbatimento));
  Escrever("txtValorCobrado", p, ValorPositivo(t.ValorCobrado));
  Escrever("txtValorMoraMultaB", p, ValorPositivo(t.ValorOutrosCreditos));
  // This box and the next are left blank on every slip.
  Escrever("txtValorDescontoAbatimentoB", p, {});
  Escrever("txtValorMoraMulta", p, {});

  const TfvlPessoa& s = t.Sacado;
  Escrever("txtSacadoNome", p, Maiusculas(s.Nome));
  // The kind of registration picks both the prefix and the mask; a number of another kind is
  // printed as it stands, without either.
  switch (s.TipoInscricao) {
    case TTipoInscricao::tiPessoaFisica:
      Escrever("txtSacadoCPFCGC", p, "CPF: " + AplicarMascara(kMascaraCPF, s.NumeroCPFCGC));
      break;
    case TTipoInscricao::tiPessoaJuridica:
      Escrever("txtSacadoCPFCGC", p, "CNPJ: " + AplicarMascara(kMascaraCNPJ, s.NumeroCPFCGC));
      break;
    case TTipoInscricao::tiOutro:
      Escrever("txtSacadoCPFCGC", p, s.NumeroCPFCGC);
      break;
  }
  // The payer's address must be set, since it is dereferenced unchecked.
  const TfvlEndereco& e = *s.Endereco;
  Escrever("txtSacadoRuaNumeroComplemento", p,
           Maiusculas(e.Rua + ", " + e.Numero + "   " + e.Complemento));
  Escrever("txtSacadoCEPBairroCidadeEstado", p,
           Maiusculas(AplicarMascara(kMascaraCEP, e.CEP) + "    " + e.Bairro + "    " + e.Cidade +
                      "    " + e.Estado.Value()));
  // The write-off code repeats the bank's number for the title. It is blank on the unregistered
  // form, and on the general form when the face asks for that and the title is not registered.
  Escrever("txtCodigoBaixa", p,
           semRegistro || (geral && face.semRegistroSemBaixa && t.CobrancaRegistrada == 0)
               ? QString()
               : textos.NossoNumero);
  // The guarantor object must exist even when there is no guarantor; an empty name is what marks
  // its absence. In that case the title of the line is blanked as well.
  const TfvlPessoa& a = *t.SacadoAvalista;
  if (!a.Nome.isEmpty()) {
    Escrever("txtSacadoAvalistaNome", p, Maiusculas(a.Nome));
    Escrever("txtSacadoAvalistaCPFCGC", p, "CNPJ: " + AplicarMascara(kMascaraCNPJ, a.NumeroCPFCGC));
  } else {
    Escrever("txtSacadoAvalistaNome", p, {});
    Escrever("txtSacadoAvalistaCPFCGC", p, {});
    Escrever("lblSacadoAvalista", p, {});
  }

  // Must stay below the writes above, because it blanks boxes they have just filled, along with
  // two titles of the amounts column.
  if (geral && face.semRegistroSemValores && t.CobrancaRegistrada == 0) {
    for (const char* campo : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado",
                              "txtValorMoraMultaB", "lblOutrasDeducoes", "lblOutrosAcrescimos"})
      Escrever(campo, p, {});
  }

  if (p == Parte::Recibo) TopoRecibo();
  if (formulario == Formulario::TBoleto021) {
    // The receipt's key label ends in 1 instead of the part suffix, as the layout names it.
    const QString n = p == Parte::Recibo ? QStringLiteral("1") : SufixoParte(p);
    f.SetTexto("txtChaveASBACE" + n, "CHAVE ASBACE: " + t.ChaveASBACE);
  }
}

void Preenchimento::Executar() {
  Validar();
  // Code and face come first, since the bank lookup, the texts and the instructions below all
  // depend on them.
  codigo = CodigoBancoTitulo(t);
  face = FaceDoTitulo(t);
  // A title of 229 is a 237 slip throughout: its bank class, name, digit and bar code.
  TfvlBanco banco;
  banco.SetCodigo(codigo);
  nomeBanco = banco.Nome();
  digitoBanco = banco.Digito();
  TextosBanco();
  LinhasInstrucao();
  f.Relatorio().setReportTitle(TituloRelatorio());
  hoje = Data(Ambiente().agora());
  // The bar code first: it also sets the ASBACE key that the 021 slip prints.
  const std::unique_ptr<TfvlCobCodBar> codigoBarras = t.CodigoBarra();
  linhaDigitavel = codigoBarras->LinhaDigitavel();
  barras = codigoBarras->Imagem();

  Entrega();
  Grade(Parte::Recibo);
  const bool registro = t.ImprimeFichaRegistro == TImprimeFichaRegistro::tSim;
  f.QRFichaRegistro().setVisible(registro);
  // A hidden registration slip is not filled, so its labels keep whatever they held.
  if (registro) Grade(Parte::Registro);
  Grade(Parte::Compensacao);
  f.SetTexto("txtLinhaDigitavel3", linhaDigitavel);
  // The compensation slip alone carries the bar code, so the picture is set once here and not in
  // Grade.
  f.Figura("imgCodigoBarras3").setPicture(barras);
}

}  // namespace

// Expects a form laid out in a general style, with the receipt's digit line, slip title and small
// heading all present.
void PrepararBoleto(TfvlTitulo& titulo, TBoletoForm& form) {
  Preenchimento(titulo, form, Formulario::TBoleto).Executar();
}

// Needs the layout with instalment boxes and the two address lines on the receipt.
void PrepararBoletoSemRegistro(TfvlTitulo& titulo, TBoletoForm& form) {
  Preenchimento(titulo, form, Formulario::TBoletoSemRegistro).Executar();
}

// Needs the layout whose receipt has txtLinhaDigitavel4.
void PrepararBoleto104(TfvlTitulo& titulo, TBoletoForm& form) {
  Preenchimento(titulo, form, Formulario::TBoleto104).Executar();
}

// Needs the layout with the ASBACE key labels, which Grade fills in each of its parts.
void PrepararBoleto021(TfvlTitulo& titulo, TBoletoForm& form) {
  Preenchimento(titulo, form, Formulario::TBoleto021).Executar();
}

}  // namespace bankslip::forms
