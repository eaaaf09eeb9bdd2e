#pragma once

#include "rtl/StringList.h"

#include <QImage>
#include <QString>

class TfvlTitulo;

namespace bankslip {

// The slip forms (widgets) live in their own library; they install themselves here at load so
// that TfvlTitulo's output operations reach them. Without one, those operations raise.
class SlipOutput {
 public:
  virtual ~SlipOutput() = default;
  virtual void Visualizar(TfvlTitulo& titulo) = 0;
  virtual void Imprimir(TfvlTitulo& titulo) = 0;
  virtual QString GerarPDF(TfvlTitulo& titulo, const QString& Operacao,
                           const QString& OrigemGeracao, TStringList& MensagemInstrucao) = 0;
  virtual QImage ImagemBoleto(TfvlTitulo& titulo) = 0;
  virtual QImage ImagemFichaCompensacao(TfvlTitulo& titulo) = 0;
};

// Not owned; nullptr removes it.
void SetSlipOutput(SlipOutput* output);
SlipOutput* CurrentSlipOutput();

}  // namespace bankslip
