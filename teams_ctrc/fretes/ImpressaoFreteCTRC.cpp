#include "fretes/ImpressaoFreteCTRC.h"

#include "fretes/U_Fretes_CTRC.h"

#include "rtl/Format.h"
#include "vcl/Dialogs.h"

#include <algorithm>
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

namespace {

// The rural property's row in Q_PropriedadeRural, reopened for `idCampo` of the bill.
void AbrePropriedade(const FreteAtual& frete, const QString& idCampo) {
  const double id = frete.Numero(idCampo);
  InHost([&] {
    hostapi::Query& q = frete.Form().Q_PropriedadeRural();
    q.Close();
    q.SetParamAsFloat(QStringLiteral("PROPRIEDADE"), id);
    q.Open();
  });
}

QString Propriedade(const FreteAtual& frete, const char16_t* campo) {
  return InHost([&] { return frete.Form().Q_PropriedadeRural().FieldAsString(NomeCampo(campo)); });
}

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
  AbrePropriedade(frete, QStringLiteral("ID_PROPRIEDADE_REMETENTE"));
  return {Propriedade(frete, u"PROPRIEDADE"), Propriedade(frete, u"CIDADE"),
          Propriedade(frete, u"UF"), Propriedade(frete, u"CPF"), Propriedade(frete, u"INSCRICAO")};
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
  AbrePropriedade(frete, QStringLiteral("ID_PROPRIEDADE_DESTINATARIO"));
  const auto daPropriedade = [&](const char16_t* nome) {
    return [&frete, nome] { return Propriedade(frete, nome); };
  };
  return {OuSeNulo(frete, u"ENDERECO_DESTINATARIO", daPropriedade(u"PROPRIEDADE")),
          OuSeNulo(frete, u"CIDADE_DESTINATARIO", daPropriedade(u"CIDADE")),
          OuSeNulo(frete, u"UF_DESTINATARIO", daPropriedade(u"UF")), Propriedade(frete, u"CPF"),
          Propriedade(frete, u"INSCRICAO")};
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
