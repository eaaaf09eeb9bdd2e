#pragma once

#include <QImage>
#include <QString>

// The 44-digit bar code of a slip, its typeable line and its Interleaved 2 of 5 picture.
class TfvlCobCodBar {
 public:
  TfvlCobCodBar() = default;
  explicit TfvlCobCodBar(const QString& ACodigo) : Codigo(ACodigo) {}

  // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE", computed on every read.
  QString LinhaDigitavel() const;
  // A new picture on every read, 50 pixels high, 1 pixel per narrow and 3 per wide element.
  // A code with a character that is not a digit raises instead of drawing nothing.
  QImage Imagem() const;
  // Narrow "0" and wide "1" elements, start and stop patterns included; "Erro" for non-digits.
  QString Barras() const;

  QString Codigo;
};
