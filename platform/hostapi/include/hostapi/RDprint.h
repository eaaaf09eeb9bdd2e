#pragma once

#include <QString>

// The host's dot-matrix report component as plug-ins use it, and its setting values.
namespace hostapi {

enum TTamanhoLPP { Seis, Oito };        // lines per inch
enum TFonteTamanho { S10cpp, S17cpp };  // default pitch

// Attribute sets of a print call: bits of the set, as the component numbers them.
using TFonteAtributos = unsigned;
inline constexpr TFonteAtributos kAtributosPadrao = 0;  // the default pitch and style
inline constexpr TFonteAtributos kNormal10cpp = 16;     // {10 characters per inch}
inline constexpr TFonteAtributos kComp17cpp = 64;       // {17 characters per inch}

// Every operation reports a failure by throwing hostapi::HostError (Fretes_CTRC.h).
class RDprint {
 public:
  virtual void SetTamanhoQteLPP(TTamanhoLPP value) = 0;
  virtual void SetFonteTamanhoPadrao(TFonteTamanho value) = 0;
  virtual void SetTamanhoQteLinhas(int lines) = 0;
  virtual void SetTamanhoQteColunas(int columns) = 0;
  virtual void Abrir() = 0;
  virtual void Novapagina() = 0;
  // Text from (linha, coluna); ImpD ends it at coluna.
  virtual void Imp(int linha, int coluna, const QString& texto, TFonteAtributos atributos) = 0;
  virtual void ImpD(int linha, int coluna, const QString& texto, TFonteAtributos atributos) = 0;
  // Ends the job: preview or print, as the component is set.
  virtual void Fechar() = 0;

 protected:
  ~RDprint() = default;
};

}  // namespace hostapi
