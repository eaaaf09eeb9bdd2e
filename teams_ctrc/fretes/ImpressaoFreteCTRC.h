#pragma once

#include "fretes/HostFreightForm.h"
#include "rtl/TextBlocks.h"

#include <QString>

#include <exception>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// What both freight-bill layouts share: the bill being printed, its address blocks, the value
// formats, the print calls and the frame around the loop over the selected bills.

// The number patterns of the layouts, with the workstation's decimal separator.
enum class Formato { Texto, Numero, Valor, Aliquota, Volumes };
QString Formata(Formato formato, double valor);

// The name of a field of the host's list, written in the code: a literal, so that where its
// characters are tells the field.
struct Campo {
  consteval Campo(const char16_t* nome) : Nome(nome) {}
  const char16_t* Nome;
};

// A cell filled from one field of the bill.
struct CelulaCampo {
  int Linha;
  int Coluna;
  bool Direita;  // ends at its column
  hostapi::TFonteAtributos Atributos;
  ::Campo Campo;
  Formato Formatacao;
};

// The columns of Q_PropriedadeRural that the address blocks print.
enum class CampoPropriedade { Propriedade, Cidade, UF, CPF, Inscricao };

// A rural property's row as Q_PropriedadeRural gave it. A column the query lacks keeps its
// error, raised only where that column is printed.
struct PropriedadeRural {
  QString Textos[5];
  std::exception_ptr Erros[5];
  const QString& operator[](CampoPropriedade campo) const;
};

// The current row of the host's list (the bill being printed), read through the form's
// variable at every access. A null text reads as empty, a null number as 0. One object serves
// a whole print: each field is found in the list once (afresh in another form's list), then
// read by number.
class FreteAtual {
 public:
  explicit FreteAtual(const HostFreightForm& form) : m_form(form) {}
  QString Texto(Campo campo) const;
  double Numero(Campo campo) const;
  int Inteiro(Campo campo) const;
  bool Nulo(Campo campo) const;
  const HostFreightForm& Form() const { return m_form; }

  // The row of the rural property `id`: Q_PropriedadeRural closed, given the property and
  // opened. Within a print each property is read once; later parties of the same property
  // take its row as read.
  const PropriedadeRural& Propriedade(double id) const;
  // Leaves Q_PropriedadeRural on the property asked for last, where reopening it for every
  // party would have left it.
  void Conclui() const;

  // A text the print made (a value formatted, a part cut), kept with the print's others in a
  // block of its own: the job holds a block for many texts instead of an allocation each.
  // Changing the text copies it. With `numaLinha`, carriage returns and line feeds are kept as
  // blanks.
  QString Guarda(QStringView texto, bool numaLinha = false) const;

  // A cell of a table of literals, formatted.
  QString Celula(const CelulaCampo& celula) const;

 private:
  const PropriedadeRural& AbrePropriedade(double id) const;

  const HostFreightForm& m_form;
  mutable std::unordered_map<double, PropriedadeRural> m_propriedades;
  mutable const PropriedadeRural* m_aberta = nullptr;  // the row the query is on
  mutable const PropriedadeRural* m_pedida = nullptr;  // the row asked for last
  mutable double m_idPedido = 0;
  mutable PropriedadeRural m_semChave;     // a property read under an id that is not a number
  mutable rtl::TextBlocks m_textos{4096};  // the texts the print made
  // The number in `lista` of the field named by a literal.
  int NumeroDe(const hostapi::Query& lista, const char16_t* nome) const;
  // The same for a field not looked up yet in `lista`, which is kept.
  int AchaNumero(const hostapi::Query& lista, const char16_t* nome) const;
  template <class Leitura>
  auto Le(const char16_t* nome, Leitura leitura) const;

  mutable const hostapi::Query* m_lista = nullptr;  // whose fields m_numeros are
  // The fields found, by where their names are (three quarters full at most).
  mutable std::array<std::pair<const char16_t*, int>, 128> m_numeros{};
  mutable size_t m_achados = 0;
};

// A sender's or receiver's address block.
struct EnderecoFrete {
  QString Endereco, Cidade, UF, CPF, Inscricao;
};
EnderecoFrete EnderecoRemetente(const FreteAtual& frete);
EnderecoFrete EnderecoDestinatario(const FreteAtual& frete);

// OBSERVACAO trimmed, on one line, kept in the print's block.
QString Observacao(const FreteAtual& frete);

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
  for (const CelulaCampo& c : celulas)
    (c.Direita ? ImpD : Imp)(frete.Form(), c.Linha, c.Coluna, frete.Celula(c), c.Atributos);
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
std::vector<double> CamposSelecionados(const FreteAtual& frete, Campo campo);
