#pragma once

#include "fretes/HostFreightForm.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

// What both freight-bill layouts share: the bill being printed, its address blocks, the value
// formats, the print calls and the frame around the loop over the selected bills.

// The current row of the host's list (the bill being printed), read through the form's
// variable at every access. A null text reads as empty, a null number as 0.
class FreteAtual {
 public:
  explicit FreteAtual(const HostFreightForm& form) : m_form(form) {}
  QString Texto(const QString& campo) const;
  double Numero(const QString& campo) const;
  int Inteiro(const QString& campo) const;
  bool Nulo(const QString& campo) const;
  const HostFreightForm& Form() const { return m_form; }

 private:
  const HostFreightForm& m_form;
};

// A sender's or receiver's address block.
struct EnderecoFrete {
  QString Endereco, Cidade, UF, CPF, Inscricao;
};
EnderecoFrete EnderecoRemetente(const FreteAtual& frete);
EnderecoFrete EnderecoDestinatario(const FreteAtual& frete);

// The number patterns of the layouts, with the workstation's decimal separator.
enum class Formato { Texto, Numero, Valor, Aliquota, Volumes };
QString Formata(Formato formato, double valor);

// OBSERVACAO trimmed, on one line.
QString Observacao(const FreteAtual& frete);

// A cell filled from one field of the bill.
struct CelulaCampo {
  int Linha;
  int Coluna;
  bool Direita;  // ends at its column
  hostapi::TFonteAtributos Atributos;
  const char16_t* Campo;
  Formato Formatacao;
};

// The print calls, each on the component that the form holds now.
void Imp(const HostFreightForm& form, int linha, int coluna, const QString& texto,
         hostapi::TFonteAtributos atributos = hostapi::kAtributosPadrao);
void ImpD(const HostFreightForm& form, int linha, int coluna, const QString& texto,
          hostapi::TFonteAtributos atributos = hostapi::kAtributosPadrao);
// A field's name from a table of literals, as a text that does not copy it.
inline QString NomeCampo(const char16_t* nome) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(nome),
                              qsizetype(std::char_traits<char16_t>::length(nome)));
}

template <size_t N>
void ImprimeCelulas(const FreteAtual& frete, const CelulaCampo (&celulas)[N]) {
  for (const CelulaCampo& c : celulas) {
    const QString texto = c.Formatacao == Formato::Texto
                              ? frete.Texto(NomeCampo(c.Campo))
                              : Formata(c.Formatacao, frete.Numero(NomeCampo(c.Campo)));
    (c.Direita ? ImpD : Imp)(frete.Form(), c.Linha, c.Coluna, texto, c.Atributos);
  }
}

// Prints each selected bill of the host's list on its own page of `linhas` lines by 140
// columns, with `imprimeFrete` writing the cells of the current bill, after `antes` (when
// given) once the job is open; then closes the job and reopens the list, also after a
// failure, and raises the first error. A list without a company is refused with a message
// before anything is printed.
void ImprimeFretesSelecionados(TF_Fretes_CTRC** Form, int linhas,
                               const std::function<void(const FreteAtual&)>& imprimeFrete,
                               const std::function<void(const FreteAtual&)>& antes = {});

// A numeric field of every selected bill, in selection order, read ahead of the bills' own
// turns (which run every check again): reading stops at the first bill that fails.
std::vector<double> CamposSelecionados(const FreteAtual& frete, const QString& campo);
