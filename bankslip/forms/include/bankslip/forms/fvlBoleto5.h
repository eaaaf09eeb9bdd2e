#pragma once

#include "report/Report.h"

#include <QHash>

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace bankslip::forms {

// The four parts of a slip, top to bottom; each names its fields with its own suffix.
enum class Parte { Entrega, Recibo, Registro, Compensacao };
// "Entrega", "", "2", "3".
QString SufixoParte(Parte parte);

struct EstiloBoleto;

// A printable slip: an A4 report of four bands (delivery receipt, payer's receipt,
// registration slip, compensation slip) with named fields that the filling writes. Tests read
// the filled texts, flags and pictures by name, without rendering.
class TBoletoForm {
 public:
  virtual ~TBoletoForm();
  TBoletoForm(const TBoletoForm&) = delete;
  TBoletoForm& operator=(const TBoletoForm&) = delete;

  const QString& ClassName() const;
  report::Report& Relatorio() { return m_relatorio; }
  const report::Report& Relatorio() const { return m_relatorio; }

  report::Band& QRBandComprovanteEntrega() { return *m_entrega; }
  report::Band& QRSubDetail1() { return *m_recibo; }
  report::Band& QRFichaRegistro() { return *m_registro; }
  report::Band& bandDetalhe() { return *m_compensacao; }
  report::Band& Banda(Parte parte);

  bool Tem(const QString& nome) const { return m_elementos.contains(nome); }
  // The element of that name and kind; raises when the form has none.
  report::Label& Rotulo(const QString& nome) const;
  report::Memo& Memo(const QString& nome) const;
  report::Image& Figura(const QString& nome) const;
  // The caption of a label, the lines of a memo (joined by line breaks).
  QString Texto(const QString& nome) const;
  void SetTexto(const QString& nome, const QString& texto) const;

  // Logo pictures of a part: shows the stored logo of `codigoBanco` (when the part has one)
  // and empties every other; false when the part holds no logo of that bank.
  bool MostrarLogotipo(Parte parte, const QString& codigoBanco);
  // The bank whose logo a picture element holds ("" for no such element).
  QString BancoDoLogotipo(const QString& nomeFigura) const;

 protected:
  explicit TBoletoForm(const EstiloBoleto& estilo);

 private:
  const EstiloBoleto& m_estilo;
  report::Report m_relatorio;
  report::Band* m_entrega = nullptr;
  report::Band* m_recibo = nullptr;
  report::Band* m_registro = nullptr;
  report::Band* m_compensacao = nullptr;
  template <class T>
  T& Elemento(const QString& nome) const;

  // Every element of the four parts by name, as the filling asks for them by name.
  QHash<QString, report::Element*> m_elementos;
  // Each logo picture with its bank and stored logo, found once when the form is built.
  struct Logo {
    report::Image* figura;
    QString codigo;
    QImage imagem;
  };
  std::vector<Logo> m_logos;
};

// Every bank not named by the other forms; also the page image of any title.
class TBoleto : public TBoletoForm {
 public:
  TBoleto();
};

// Bank 399 unregistered slips, in the older "Cedente"/"Sacado" wording.
class TBoletoSemRegistro : public TBoletoForm {
 public:
  TBoletoSemRegistro();
};

// Bank 104.
class TBoleto104 : public TBoletoForm {
 public:
  TBoleto104();
};

// Bank 021, with the ASBACE key line.
class TBoleto021 : public TBoletoForm {
 public:
  TBoleto021();
};

}  // namespace bankslip::forms
