#pragma once

// Titles as JSON both ways: an array of objects whose keys are the titles' property paths
// ("Cedente.ContaBancaria.Banco.Codigo": "341", "ValorDocumento": "123.45" or 123.45), and the
// batch of a return with its titles. Both go one title at a time.

#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

class TfvlCobranca;
class TfvlTitulo;

// A title of the file; `error` says why it was not read whole (what came before stays set).
struct TitleEntry {
  std::unique_ptr<TfvlTitulo> title;
  QString error;
};

// Raises Exception when the file cannot be read or is not a JSON array.
std::vector<TitleEntry> ReadTitlesJson(const QString& file);

// The batch (NomeArquivo, NumeroArquivo, DataArquivo, LayoutArquivo, TipoMovimento) and, under
// "Titulos", each title with what the return readers fill; keys sorted, four-space indents.
// Raises Exception when the output cannot be written.
void WriteReturnJson(const TfvlCobranca& batch, std::FILE* out);
