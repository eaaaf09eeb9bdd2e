#pragma once

#include "rtl/DateTime.h"

#include <QChar>
#include <QString>

// Check-digit and text routines of the slip component. Pure functions: every result is a text.
// The digit routines raise EConvertError on a character that is not a decimal digit.

// Days from 1997-10-07, restarting at 1000 after 9999 (so 2025-02-22 is 1000 again).
// A date before 1997-10-07 raises: the bar code cannot carry it.
QString ObterFatorVencimento(TDateTime Data);

QString CalcularModulo10(const QString& Valor);
QString CalcularModulo11(const QString& Valor, int Base = 9, bool Resto = false);
QString CalcularModulo11Base9(const QString& Valor);
QString CalcularModulo11B(const QString& Valor, int Base = 9, bool Resto = false);
// At most 21 digits, the length of its weight text; a longer value raises.
QString CalcularModulo10Peso3197(const QString& Valor);

// ADireita True keeps the first Tamanho characters and fills on the right (left-aligned text).
QString AjustarTexto(const QString& Texto, int Tamanho, bool ADireita = false,
                     QChar Caracter = QLatin1Char(' '));
QString AplicarMascara(const QString& Mascara, const QString& Texto);
QString RemoverZerosEsquerda(const QString& Texto);

namespace bankslip {

// The number of a digit character; raises the text-to-integer conversion error otherwise.
int DigitValue(QChar c);

// AjustarTexto written into `destino`, exactly Tamanho bytes: the fitted text is plain ASCII, so
// records are built in place without a string per field.
void AjustarTextoEm(char* destino, const QString& Texto, int Tamanho, bool ADireita = false,
                    QChar Caracter = QLatin1Char(' '));

}  // namespace bankslip
