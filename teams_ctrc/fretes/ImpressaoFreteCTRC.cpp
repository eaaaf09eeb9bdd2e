#include "fretes/ImpressaoFreteCTRC.h"

#include "fretes/U_Fretes_CTRC.h"

#include "rtl/Format.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

size_t Posicao(const char16_t* nome) {
  return size_t((uintptr_t(nome) * 0x9E3779B97F4A7C15ull) >> 57);
}

}  // namespace

int FreteAtual::AchaNumero(const hostapi::Query& lista, const char16_t* nome) const {
  if (&lista != m_lista) {
    m_numeros.fill({});
    m_achados = 0;
    m_lista = &lista;
  }
  const int numero = lista.FieldNumber(NomeCampo(nome));
  if (m_achados < m_numeros.size() * 3 / 4) {
    size_t slot = Posicao(nome);
    while (m_numeros[slot].first)
      slot = (slot + 1) % m_numeros.size();
    m_numeros[slot] = {nome, numero};
    ++m_achados;
  }
  return numero;
}

// Every read of a field passes here: the fields found are looked up without a call.
inline int FreteAtual::NumeroDe(const hostapi::Query& lista, const char16_t* nome) const {
  if (&lista == m_lista)
    for (size_t slot = Posicao(nome); m_numeros[slot].first; slot = (slot + 1) % m_numeros.size())
      if (m_numeros[slot].first == nome) return m_numeros[slot].second;
  return AchaNumero(lista, nome);
}

template <class Leitura>
auto FreteAtual::Le(const char16_t* nome, Leitura leitura) const {
  return InHost([&] {
    const hostapi::Query& lista = m_form.Q_Fretes();
    return leitura(lista, NumeroDe(lista, nome));
  });
}

QString FreteAtual::Texto(Campo campo) const {
  return Le(campo.Nome, [](const hostapi::Query& q, int n) { return q.FieldAsStringAt(n); });
}

double FreteAtual::Numero(Campo campo) const {
  return Le(campo.Nome, [](const hostapi::Query& q, int n) { return q.FieldAsFloatAt(n); });
}

int FreteAtual::Inteiro(Campo campo) const {
  return InHost([&] { return m_form.Q_Fretes().FieldAsInteger(NomeCampo(campo.Nome)); });
}

bool FreteAtual::Nulo(Campo campo) const {
  return Le(campo.Nome, [](const hostapi::Query& q, int n) { return q.FieldIsNullAt(n); });
}

const QString& PropriedadeRural::operator[](CampoPropriedade campo) const {
  const auto i = size_t(campo);
  if (Erros[i]) std::rethrow_exception(Erros[i]);
  return Textos[i];
}

const PropriedadeRural& FreteAtual::AbrePropriedade(double id) const {
  static const char16_t* const kCampos[] = {u"PROPRIEDADE", u"CIDADE", u"UF", u"CPF", u"INSCRICAO"};
  InHost([&] {
    hostapi::Query& q = m_form.Q_PropriedadeRural();
    q.Close();
    q.SetParamAsFloat(QStringLiteral("PROPRIEDADE"), id);
    q.Open();
  });
  PropriedadeRural lida;
  for (size_t i = 0; i < std::size(kCampos); ++i) {
    try {
      lida.Textos[i] =
          InHost([&] { return m_form.Q_PropriedadeRural().FieldAsString(NomeCampo(kCampos[i])); });
    } catch (const Exception&) {
      lida.Erros[i] = std::current_exception();
    }
  }
  // An id that is not a number is never taken for another party's property.
  if (!std::isfinite(id)) {
    m_semChave = std::move(lida);
    return m_semChave;
  }
  return m_propriedades.insert_or_assign(id, std::move(lida)).first->second;
}

const PropriedadeRural& FreteAtual::Propriedade(double id) const {
  const auto lida = std::isfinite(id) ? m_propriedades.find(id) : m_propriedades.end();
  if (lida != m_propriedades.end())
    m_pedida = &lida->second;
  else
    m_aberta = m_pedida = &AbrePropriedade(id);
  m_idPedido = id;
  return *m_pedida;
}

void FreteAtual::Conclui() const {
  if (m_pedida && m_pedida != m_aberta) m_aberta = &AbrePropriedade(m_idPedido);
}

QString FreteAtual::Guarda(QStringView texto, bool numaLinha) const {
  const qsizetype n = texto.size();
  if (n == 0) return QString();
  char16_t* room = m_textos.Room(n);
  std::copy_n(texto.utf16(), n, room);
  if (numaLinha) TrocaQuebrasPorEspaco(room, n);
  return m_textos.Take(n);
}

namespace {

// At namespace scope: a cell's format is looked up without a static's guard.
const QString kNumero = QStringLiteral("000000"), kValor = QStringLiteral("0.00"),
              kAliquota = QStringLiteral("0.0"), kVolumes = QStringLiteral("0");

// The number pattern of a format; none for a text.
const QString* Padrao(Formato formato) {
  switch (formato) {
    case Formato::Numero:
      return &kNumero;
    case Formato::Valor:
      return &kValor;
    case Formato::Aliquota:
      return &kAliquota;
    case Formato::Volumes:
      return &kVolumes;
    case Formato::Texto:
      break;
  }
  return nullptr;
}

}  // namespace

QString FreteAtual::Celula(const CelulaCampo& c) const {
  if (c.Formatacao == Formato::Texto)
    return Le(c.Campo.Nome, [](const hostapi::Query& q, int n) { return q.FieldAsStringAt(n); });
  const double valor =
      Le(c.Campo.Nome, [](const hostapi::Query& q, int n) { return q.FieldAsFloatAt(n); });
  const QString* padrao = Padrao(c.Formatacao);
  // Written straight into the print's block where it has room.
  auto* livre = reinterpret_cast<QChar*>(m_textos.Room(31));
  const qsizetype n = FormatFloatTo(livre, 31, *padrao, valor);
  return n < 0 ? Guarda(Formata(c.Formatacao, valor)) : m_textos.Take(n);
}

EnderecoFrete EnderecoRemetente(const FreteAtual& frete) {
  if (frete.Numero(u"PROPRIEDADE_RURAL_REMETENTE") != 1)
    return {frete.Texto(u"END_REMETENTE"), frete.Texto(u"CID_REMETENTE"),
            frete.Texto(u"UF_REMETENTE"), frete.Texto(u"CPF_CNPJ_REMETENTE"),
            frete.Texto(u"RG_INSC_REMETENTE")};
  using enum CampoPropriedade;
  const PropriedadeRural& p = frete.Propriedade(frete.Numero(u"ID_PROPRIEDADE_REMETENTE"));
  return {p[Propriedade], p[Cidade], p[UF], p[CPF], p[Inscricao]};
}

EnderecoFrete EnderecoDestinatario(const FreteAtual& frete) {
  // The bill's field, or `alternativa` when the field is null.
  const auto ouSeNulo = [&frete](Campo campo, const auto& alternativa) {
    return frete.Nulo(campo) ? QString(alternativa()) : frete.Texto(campo);
  };
  if (frete.Numero(u"PROPRIEDADE_RURAL_DESTINATARIO") != 1)
    return {ouSeNulo(u"ENDERECO_DESTINATARIO", [&] { return frete.Texto(u"END_DESTIN"); }),
            ouSeNulo(u"CIDADE_DESTINATARIO", [&] { return frete.Texto(u"CID_DESTIN"); }),
            ouSeNulo(u"UF_DESTINATARIO", [&] { return frete.Texto(u"UF_DESTIN"); }),
            frete.Texto(u"CPF_CNPJ_DESTINATARIO"), frete.Texto(u"RG_INSC_DESTINATARIO")};
  using enum CampoPropriedade;
  const PropriedadeRural& p = frete.Propriedade(frete.Numero(u"ID_PROPRIEDADE_DESTINATARIO"));
  return {ouSeNulo(u"ENDERECO_DESTINATARIO", [&] { return p[Propriedade]; }),
          ouSeNulo(u"CIDADE_DESTINATARIO", [&] { return p[Cidade]; }),
          ouSeNulo(u"UF_DESTINATARIO", [&] { return p[UF]; }), p[CPF], p[Inscricao]};
}

QString Formata(Formato formato, double valor) {
  const QString* padrao = Padrao(formato);
  return padrao ? FormatFloat(*padrao, valor) : FloatToStr(valor);
}

QString Observacao(const FreteAtual& frete) {
  // Trimmed and put on one line in its one copy into the print's block.
  const QString texto = frete.Texto(u"OBSERVACAO");
  return frete.Guarda(Trim(QStringView(texto)), true);
}

void Imp(const HostFreightForm& form, int linha, int coluna, const QString& texto,
         hostapi::TFonteAtributos atributos) {
  InHost([&] { form.RDprint1().Imp(linha, coluna, texto, atributos); });
}

void ImpD(const HostFreightForm& form, int linha, int coluna, const QString& texto,
          hostapi::TFonteAtributos atributos) {
  InHost([&] { form.RDprint1().ImpD(linha, coluna, texto, atributos); });
}

std::vector<double> CamposSelecionados(const FreteAtual& frete, Campo campo) {
  const HostFreightForm& form = frete.Form();
  std::vector<double> valores;
  try {
    const int n = InHost([&] { return form.DBGrid1().SelectedCount(); });
    valores.reserve(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
      InHost([&] { form.Q_Fretes().GotoBookmark(form.DBGrid1().SelectedRow(i)); });
      valores.push_back(frete.Numero(campo));
    }
  } catch (const Exception&) {
  }
  return valores;
}

void ImprimeFretesSelecionados(TF_Fretes_CTRC** Form, int linhas,
                               const std::function<void(const FreteAtual&)>& imprimeFrete,
                               const std::function<void(const FreteAtual&)>& antes) {
  const HostFreightForm form(Form);
  // Without a company the list cannot be reopened afterwards: refuse before printing.
  const QVariant empresa = InHost([&] { return form.DBLookupComboBox1().KeyValue(); });
  if (!empresa.isValid() || empresa.isNull()) {
    MessageDlg(QStringLiteral("Selecione a empresa na lista de fretes antes de imprimir."),
               mtWarning, {mbOK});
    return;
  }

  std::exception_ptr erro;
  try {
    InHost([&] {
      hostapi::RDprint& rd = form.RDprint1();
      rd.SetTamanhoQteLPP(hostapi::Seis);
      rd.SetFonteTamanhoPadrao(hostapi::S17cpp);
      rd.SetTamanhoQteLinhas(linhas);
      rd.SetTamanhoQteColunas(140);
      form.RDprint1().Abrir();
    });
    const FreteAtual frete(form);
    if (antes) antes(frete);
    for (int i = 0; i < InHost([&] { return form.DBGrid1().SelectedCount(); }); ++i) {
      InHost([&] {
        form.Q_Fretes().GotoBookmark(form.DBGrid1().SelectedRow(i));
        if (i > 0) form.RDprint1().Novapagina();
      });
      imprimeFrete(frete);
    }
    frete.Conclui();
  } catch (...) {
    erro = std::current_exception();
  }
  // Closing and reopening always run; a failure of theirs never hides the first error.
  for (const auto& passo :
       {std::function<void()>([&] { InHost([&] { form.RDprint1().Fechar(); }); }),
        std::function<void()>([&] { ReabreListaFretes(Form); })}) {
    try {
      passo();
    } catch (...) {
      if (!erro) erro = std::current_exception();
    }
  }
  if (erro) std::rethrow_exception(erro);
}
