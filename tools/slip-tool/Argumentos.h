#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Options may come in any order; each is a row of the table in
// Argumentos.cpp (name, value, the modes that take it, what it sets).
struct Argumentos {
  enum class Modo { Codigos, Remessa, Retorno };

  Modo modo = Modo::Codigos;
  bool ajuda = false;
  QString titulos;     // TITULOS.json (bar codes, remittance)
  QString arquivo;     // the remittance written or the return read
  QString pastaPng;    // --png
  QString pastaPdf;    // --pdf
  QString pastaFicha;  // --ficha
  QStringList lote;    // --batch chave=valor, in order
};

// Raises Exception with the reason when the arguments do not make one run.
Argumentos LerArgumentos(const QStringList& args);
// The usage, one line per mode and one per option, from the table.
QString Uso();
