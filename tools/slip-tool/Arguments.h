#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Options may come in any order; each is a row of the table in
// Arguments.cpp (name, value, the modes that take it, what it sets).
struct Arguments {
  enum class Mode { BarCodes, Remittance, Return };

  Mode mode = Mode::BarCodes;
  bool help = false;
  QString titles;     // TITULOS.json (bar codes, remittance)
  QString file;       // the remittance written or the return read
  QString pngDir;     // --png
  QString pdfDir;     // --pdf
  QString fichaDir;   // --ficha
  QStringList batch;  // --batch chave=valor, in order
};

// Raises Exception with the reason when the arguments do not make one run.
Arguments ReadArguments(const QStringList& args);
// The usage, one line per mode and one per option, from the table.
QString Usage();
