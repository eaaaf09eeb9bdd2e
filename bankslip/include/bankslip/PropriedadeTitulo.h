#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

class TfvlTitulo;

namespace bankslip {

// Published properties of a title by path ("NossoNumero", "Cedente.ContaBancaria.Banco.Codigo"),
// as text both ways: amounts with "." decimals ("123.45"), dates as "yyyy-mm-dd" (empty when not
// set), enumerations by member name ("edDuplicataMercantil"), Booleans "true"/"false", Instrucoes
// as lines. Writing a value that does not convert raises naming path and value.
class PropriedadeTitulo {
 public:
  struct Acesso;
  PropriedadeTitulo(QString caminho, const Acesso* acesso, int indice)
      : m_caminho(std::move(caminho)), m_acesso(acesso), m_indice(indice) {}

  const QString& Caminho() const { return m_caminho; }
  // Its place in the declared order, from 0.
  int Indice() const { return m_indice; }
  void Escrever(TfvlTitulo& titulo, const QString& valor) const;
  QString Ler(const TfvlTitulo& titulo) const;

  // What Ler gives, without a new text where it can: a text of the title itself, or the value
  // in plain ASCII without quotes, backslashes or controls (amounts, dates, integers, member
  // names, Booleans), written into `espaco` or pointing at a name that stays.
  struct Espaco {
    char ascii[32];
    QString texto;
  };
  struct Leitura {
    const QString* texto = nullptr;
    std::string_view ascii;
  };
  Leitura LerDireto(const TfvlTitulo& titulo, Espaco& espaco) const;

 private:
  QString m_caminho;
  const Acesso* m_acesso;
  int m_indice;
};

// The property of a path, or null when there is none (paths are plain ASCII).
const PropriedadeTitulo* AcharPropriedadeTitulo(QLatin1StringView caminho);

// By path; an unknown path raises naming it.
void SetPropriedadeTitulo(TfvlTitulo& titulo, const QString& caminho, const QString& valor);
QString GetPropriedadeTitulo(const TfvlTitulo& titulo, const QString& caminho);

QStringList PropriedadesTitulo();  // every path, in declared order
// What the return readers fill.
const QList<const PropriedadeTitulo*>& PropriedadesRetorno();

}  // namespace bankslip
