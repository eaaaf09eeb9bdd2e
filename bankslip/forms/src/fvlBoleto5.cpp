#include "bankslip/forms/fvlBoleto5.h"

#include "EstiloBoleto.h"
#include "LogotipoProvisorio.h"
#include "MontarBoleto.h"
#include "bankslip/FaceBoleto.h"
#include "rtl/Exceptions.h"

#include <algorithm>

namespace bankslip::forms {

namespace {

// The general form's logo pictures, one per bank of the table with a logo, in code order. A
// picture is named "imgNomeBanco" + the logo, with "Entrega" inserted in the delivery receipt
// and the part's suffix appended; the form's older pictures break the rule.
std::vector<LogoBoleto> LogosGerais() {
  struct Fora {
    const char* logo;
    int parte;
    const char* nome;  // "" where the part has no picture
  };
  static const Fora kFora[] = {
      {"Fibra", int(Parte::Entrega), ""},
      {"Fibra", int(Parte::Recibo), "imgNomeBancoFibra1"},
      {"Fibra", int(Parte::Registro), "imgNomebancoFibra2"},
      {"", int(Parte::Compensacao), "imgNomeBanco03"},
      {"Pine", int(Parte::Recibo), "imgNomeBancoPine1"},
      {"Daycoval", int(Parte::Entrega), ""},
      {"Daycoval", int(Parte::Recibo), "imgNomeBancoDaycoval1"},
  };
  std::vector<LogoBoleto> logos;
  for (const LinhaFace& linha : FacesDosBancos()) {
    if (!linha.face.logo) continue;
    const QString b = QString::fromUtf8(linha.face.logo);
    LogoBoleto l{linha.codigo,
                 QString::fromUtf8(linha.face.marca),
                 {"imgNomeBancoEntrega" + b, "imgNomeBanco" + b, "imgNomeBanco" + b + "2",
                  "imgNomeBanco" + b + "3"}};
    for (const Fora& f : kFora)
      if (b == QLatin1String(f.logo)) l.nomes[f.parte] = f.nome;
    logos.push_back(std::move(l));
  }
  std::sort(logos.begin(), logos.end(),
            [](const LogoBoleto& a, const LogoBoleto& b) { return a.codigo < b.codigo; });
  return logos;
}

EstiloBoleto Geral() {
  EstiloBoleto e;
  e.classe = "TBoleto";
  e.logos = LogosGerais();
  return e;
}

}  // namespace

const EstiloBoleto& EstiloTBoleto() {
  static const EstiloBoleto e = Geral();
  return e;
}

const EstiloBoleto& EstiloTBoletoSemRegistro() {
  static const EstiloBoleto e = [] {
    EstiloBoleto s;
    s.classe = "TBoletoSemRegistro";
    s.alturaRecibo = 388;
    s.semRegistro = true;
    s.previewJanela = false;
    s.cip = false;
    s.barrasLargura = 389;
    for (const LogoBoleto& l : LogosGerais())
      if (l.codigo == "399" || l.codigo == "356") s.logos.push_back(l);
    s.beneficiario = "Cedente";
    s.agenciaCodigo = "Agência/Código Cedente";
    s.dataDocumento = "Data de Emissão";
    s.instrucoes =
        "Instruções (Todas as informações deste bloqueto são de exclusiva "
        "responsabilidade do cedente.)";
    s.pagador = "Sacado";
    s.cpfPagador = "CPF/CNPJ do Sacado";
    s.recibo = "Recibo do Sacado";
    s.bancoPagador = "banco sacado.";
    return s;
  }();
  return e;
}

const EstiloBoleto& EstiloTBoleto104() {
  static const EstiloBoleto e = [] {
    EstiloBoleto s;
    s.classe = "TBoleto104";
    s.alturaRecibo = 390;
    s.alturaCompensacao = 380;
    s.linhaDigitavelRecibo = true;
    s.cip = false;
    s.barrasX = 21;
    s.barrasLargura = 413;
    s.barrasAltura = 50;
    s.logos = {{"104",
                "Caixa Econ. Federal",
                {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco3"}}};
    s.avisoRecibo = {"SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)",
                     "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492",
                     "Ouvidoria: 0800 725 7474 - caixa.gov.br"};
    s.localPagamento = "Local de Pagamento";
    s.especie = "Espécie Moeda";
    // The title does not fit the 49 pixels of the general form at 6 points.
    s.especieDireita = 242;
    s.quantidade = "Quantidade Moeda ";
    s.valor = "xValor";
    s.desconto = "(-) Desconto";
    s.outrasDeducoes = "(-) Outras Deduções/Abatimentos";
    s.moraMulta = "(+) Mora/Multa/Juros";
    return s;
  }();
  return e;
}

const EstiloBoleto& EstiloTBoleto021() {
  static const EstiloBoleto e = [] {
    EstiloBoleto s;
    s.classe = "TBoleto021";
    s.nomesBanco = false;
    s.asbace = true;
    s.logos = {{"021",
                "Banestes",
                {"imgNomeBancoEntregaBanestes", "imgNomeBancoBanestes1", "imgNomeBancoBanestes2",
                 "imgNomeBancoBanestes3"}}};
    return s;
  }();
  return e;
}

QString SufixoParte(Parte parte) {
  switch (parte) {
    case Parte::Entrega:
      return QStringLiteral("Entrega");
    case Parte::Recibo:
      return {};
    case Parte::Registro:
      return QStringLiteral("2");
    case Parte::Compensacao:
      return QStringLiteral("3");
  }
  return {};
}

TBoletoForm::TBoletoForm(const EstiloBoleto& estilo)
    : m_estilo(estilo), m_relatorio(estilo.classe) {
  const BandasBoleto bandas = MontarBoleto(m_relatorio, estilo);
  m_entrega = bandas.entrega;
  m_recibo = bandas.recibo;
  m_registro = bandas.registro;
  m_compensacao = bandas.compensacao;
  for (const report::Band* banda : {m_entrega, m_recibo, m_registro, m_compensacao})
    for (const auto& e : banda->elements())
      if (!m_elementos.contains(e->name())) m_elementos.insert(e->name(), e.get());
  for (const LogoBoleto& logo : estilo.logos)
    for (int parte = 0; parte < 4; ++parte) {
      const QString& nome = logo.nomes[parte];
      if (nome.isEmpty()) continue;
      report::Image& figura = Figura(nome);
      const QImage imagem = LogotipoProvisorio(logo.codigo, logo.banco);
      figura.setPicture(imagem);
      m_logos.push_back({&figura, logo.codigo, imagem});
    }
}

TBoletoForm::~TBoletoForm() = default;

const QString& TBoletoForm::ClassName() const {
  return m_estilo.classe;
}

report::Band& TBoletoForm::Banda(Parte parte) {
  switch (parte) {
    case Parte::Entrega:
      return *m_entrega;
    case Parte::Recibo:
      return *m_recibo;
    case Parte::Registro:
      return *m_registro;
    case Parte::Compensacao:
      return *m_compensacao;
  }
  return *m_compensacao;
}

template <class T>
T& TBoletoForm::Elemento(const QString& nome) const {
  auto* e = dynamic_cast<T*>(m_elementos.value(nome));
  if (!e) throw Exception(QStringLiteral("Elemento '%1' não encontrado no relatório").arg(nome));
  return *e;
}

report::Label& TBoletoForm::Rotulo(const QString& nome) const {
  return Elemento<report::Label>(nome);
}

report::Memo& TBoletoForm::Memo(const QString& nome) const {
  return Elemento<report::Memo>(nome);
}

report::Image& TBoletoForm::Figura(const QString& nome) const {
  return Elemento<report::Image>(nome);
}

QString TBoletoForm::Texto(const QString& nome) const {
  report::Element* e = m_elementos.value(nome);
  if (auto* l = dynamic_cast<report::Label*>(e)) return l->caption();
  if (auto* m = dynamic_cast<report::Memo*>(e)) return m->lines().join('\n');
  throw Exception(QStringLiteral("O boleto %1 não tem o campo %2").arg(ClassName(), nome));
}

void TBoletoForm::SetTexto(const QString& nome, const QString& texto) const {
  Rotulo(nome).setCaption(texto);
}

bool TBoletoForm::MostrarLogotipo(Parte parte, const QString& codigoBanco) {
  bool mostrou = false;
  const report::Band* banda = &Banda(parte);
  for (const Logo& logo : m_logos) {
    if (logo.figura->band() != banda) continue;
    if (logo.codigo == codigoBanco) {
      logo.figura->setPicture(logo.imagem);
      mostrou = true;
    } else {
      logo.figura->clearPicture();
    }
  }
  return mostrou;
}

QString TBoletoForm::BancoDoLogotipo(const QString& nomeFigura) const {
  for (const Logo& logo : m_logos)
    if (logo.figura->name() == nomeFigura) return logo.codigo;
  return {};
}

TBoleto::TBoleto() : TBoletoForm(EstiloTBoleto()) {}
TBoletoSemRegistro::TBoletoSemRegistro() : TBoletoForm(EstiloTBoletoSemRegistro()) {}
TBoleto104::TBoleto104() : TBoletoForm(EstiloTBoleto104()) {}
TBoleto021::TBoleto021() : TBoletoForm(EstiloTBoleto021()) {}

}  // namespace bankslip::forms
