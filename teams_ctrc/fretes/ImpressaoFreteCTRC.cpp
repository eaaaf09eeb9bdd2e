#include "fretes/ImpressaoFreteCTRC.h"

#include "fretes/U_Fretes_CTRC.h"

#include "rtl/Format.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <cmath>
#include <exception>

QString FreteAtual::Texto(const QString& campo) const {
  return InHost([&] { return m_form.Q_Fretes().FieldAsString(campo); });
}

double FreteAtual::Numero(const QString& campo) const {
  return InHost([&] { return m_form.Q_Fretes().FieldAsFloat(campo); });
}

int FreteAtual::Inteiro(const QString& campo) const {
  return InHost([&] { return m_form.Q_Fretes().FieldAsInteger(campo); });
}

bool FreteAtual::Nulo(const QString& campo) const {
  return InHost([&] { return m_form.Q_Fretes().FieldIsNull(campo); });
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

QString FreteAtual::Guarda(QStringView texto) const {
  constexpr qsizetype kBloco = 4096;
  const qsizetype n = texto.size();
  if (n == 0) return QString();
  const char16_t* fim =
      m_livre ? reinterpret_cast<const char16_t*>(m_bloco.constData()) + m_bloco.size() : nullptr;
  // Each text ended by a null, as a text of its own is.
  if (!m_livre || fim - m_livre < n + 1) {
    // Written only through m_livre, past every text handed out: the block is never changed
    // under them.
    m_bloco = QString(std::max(kBloco, n + 1), Qt::Uninitialized);
    m_livre = reinterpret_cast<char16_t*>(m_bloco.data());
  }
  std::copy_n(reinterpret_cast<const char16_t*>(texto.utf16()), n, m_livre);
  m_livre[n] = u'\0';
  QString::DataPointer parte = m_bloco.data_ptr();
  parte.ptr = m_livre;
  parte.size = n;
  m_livre += n + 1;
  return QString(std::move(parte));
}

QString FreteAtual::Celula(std::span<const CelulaCampo> celulas, size_t i) const {
  const CelulaCampo& c = celulas[i];
  // The field's number in the list, found at its first cell of the print.
  const auto numero = [&](const hostapi::Query& lista) {
    if (&lista != m_lista) {
      m_numeros.clear();
      m_lista = &lista;
    }
    auto tabela = std::find_if(m_numeros.begin(), m_numeros.end(),
                               [&](const auto& t) { return t.first == celulas.data(); });
    if (tabela == m_numeros.end())
      tabela = m_numeros.insert(tabela, {celulas.data(), std::vector<int>(celulas.size(), -1)});
    int& n = tabela->second[i];
    if (n < 0) n = lista.FieldNumber(NomeCampo(c.Campo));
    return n;
  };
  if (c.Formatacao == Formato::Texto)
    return InHost([&] {
      const hostapi::Query& lista = m_form.Q_Fretes();
      return lista.FieldAsStringAt(numero(lista));
    });
  const double valor = InHost([&] {
    const hostapi::Query& lista = m_form.Q_Fretes();
    return lista.FieldAsFloatAt(numero(lista));
  });
  return Guarda(Formata(c.Formatacao, valor));
}

namespace {

// The bill's field, or `alternativa` when the field is null.
QString OuSeNulo(const FreteAtual& frete, const char16_t* campo,
                 const std::function<QString()>& alternativa) {
  const QString c = NomeCampo(campo);
  return frete.Nulo(c) ? alternativa() : frete.Texto(c);
}

}  // namespace

EnderecoFrete EnderecoRemetente(const FreteAtual& frete) {
  if (frete.Numero(QStringLiteral("PROPRIEDADE_RURAL_REMETENTE")) != 1)
    return {frete.Texto(QStringLiteral("END_REMETENTE")),
            frete.Texto(QStringLiteral("CID_REMETENTE")),
            frete.Texto(QStringLiteral("UF_REMETENTE")),
            frete.Texto(QStringLiteral("CPF_CNPJ_REMETENTE")),
            frete.Texto(QStringLiteral("RG_INSC_REMETENTE"))};
  using enum CampoPropriedade;
  const PropriedadeRural& p =
      frete.Propriedade(frete.Numero(QStringLiteral("ID_PROPRIEDADE_REMETENTE")));
  return {p[Propriedade], p[Cidade], p[UF], p[CPF], p[Inscricao]};
}

EnderecoFrete EnderecoDestinatario(const FreteAtual& frete) {
  if (frete.Numero(QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO")) != 1) {
    const auto campo = [&](const char16_t* nome) {
      return [&frete, nome] { return frete.Texto(NomeCampo(nome)); };
    };
    return {OuSeNulo(frete, u"ENDERECO_DESTINATARIO", campo(u"END_DESTIN")),
            OuSeNulo(frete, u"CIDADE_DESTINATARIO", campo(u"CID_DESTIN")),
            OuSeNulo(frete, u"UF_DESTINATARIO", campo(u"UF_DESTIN")),
            frete.Texto(QStringLiteral("CPF_CNPJ_DESTINATARIO")),
            frete.Texto(QStringLiteral("RG_INSC_DESTINATARIO"))};
  }
  using enum CampoPropriedade;
  const PropriedadeRural& p =
      frete.Propriedade(frete.Numero(QStringLiteral("ID_PROPRIEDADE_DESTINATARIO")));
  const auto daPropriedade = [&p](CampoPropriedade campo) {
    return [&p, campo] { return p[campo]; };
  };
  return {OuSeNulo(frete, u"ENDERECO_DESTINATARIO", daPropriedade(Propriedade)),
          OuSeNulo(frete, u"CIDADE_DESTINATARIO", daPropriedade(Cidade)),
          OuSeNulo(frete, u"UF_DESTINATARIO", daPropriedade(UF)), p[CPF], p[Inscricao]};
}

QString Formata(Formato formato, double valor) {
  switch (formato) {
    case Formato::Numero:
      return FormatFloat(QStringLiteral("000000"), valor);
    case Formato::Valor:
      return FormatFloat(QStringLiteral("0.00"), valor);
    case Formato::Aliquota:
      return FormatFloat(QStringLiteral("0.0"), valor);
    case Formato::Volumes:
      return FormatFloat(QStringLiteral("0"), valor);
    case Formato::Texto:
      break;
  }
  return FloatToStr(valor);
}

QString Observacao(const FreteAtual& frete) {
  return TrocaQuebrasPorEspaco(Trim(frete.Texto(QStringLiteral("OBSERVACAO"))));
}

void Imp(const HostFreightForm& form, int linha, int coluna, const QString& texto,
         hostapi::TFonteAtributos atributos) {
  InHost([&] { form.RDprint1().Imp(linha, coluna, texto, atributos); });
}

void ImpD(const HostFreightForm& form, int linha, int coluna, const QString& texto,
          hostapi::TFonteAtributos atributos) {
  InHost([&] { form.RDprint1().ImpD(linha, coluna, texto, atributos); });
}

std::vector<double> CamposSelecionados(const FreteAtual& frete, const QString& campo) {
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
