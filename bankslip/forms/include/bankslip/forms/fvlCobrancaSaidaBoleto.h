#pragma once

#include "rtl/DateTime.h"
#include "rtl/StringList.h"

#include <QImage>
#include <QString>

#include <memory>

class TfvlTitulo;

namespace bankslip::forms {

class TBoletoForm;

// The title's own form (399 unregistered, 104, 021, every other bank), filled.
std::unique_ptr<TBoletoForm> CriarBoletoPreenchido(TfvlTitulo& titulo);

// "Tit" + nosso número + document number + the digits of `quando` (short date, blank, long
// time) + ".pdf"; characters that cannot stand in a file name become "_".
QString NomeArquivoPDF(const TfvlTitulo& titulo, TDateTime quando);
// The first installed printer whose name holds "PDF" becomes the form's printer.
void SelecionarImpressoraPDF(TBoletoForm& form);

void Visualizar(TfvlTitulo& titulo);
void Imprimir(TfvlTitulo& titulo);
// Writes the slip into the temporary folder, under a name no file had, and returns the file's
// path; "I" also prints, "V" also previews, anything else does neither.
QString GerarPDF(TfvlTitulo& titulo, const QString& Operacao, const QString& OrigemGeracao,
                 TStringList& MensagemInstrucao);
// Page 1 of the slip on the general form, monochrome, one pixel per design pixel.
QImage ImagemBoleto(TfvlTitulo& titulo);
// The lower part of that page: (35, 720) to (762, H) stretched to W x (H - 719).
QImage ImagemFichaCompensacao(TfvlTitulo& titulo);

// Makes the titles' output operations reach these forms (each plug-in at load).
void InstalarSaidaBoleto();
void RemoverSaidaBoleto();

}  // namespace bankslip::forms
