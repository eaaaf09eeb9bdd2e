// The slip face of each row of the bank table, and the correspondents that change one.

#include "bankslip/FaceBoleto.h"

#include "bancos/NV_BANCOS.h"
#include "bankslip/fvlCobranca.h"

#include <algorithm>
#include <iterator>

namespace bankslip {

namespace {

// Bradesco slips of the correspondents 229 and 707 show their own code box and the plain
// payment-place title.
void FaceCorrespondente237(FaceBoleto& face, const QString& correspondente) {
  if (correspondente == QLatin1String("229"))
    face.codigo = "237-2";
  else if (correspondente == QLatin1String("707"))
    face.codigo = "237-4";
  else
    return;
  face.localPagamento = "Local de Pagamento";
}

using enum FormularioBoleto;
using enum ModoQuadroBanco;

#define NV_FACE(codigo, nome, modo, ...) {#codigo, FaceBoleto{__VA_ARGS__}},
const LinhaFace kFaces[] = {NV_BANCOS(NV_FACE)};
#undef NV_FACE

}  // namespace

std::span<const LinhaFace> FacesDosBancos() {
  return kFaces;
}

const FaceBoleto& FaceDoBanco(const QString& codigo) {
  static const FaceBoleto kPadrao;
  const auto it = std::find_if(std::begin(kFaces), std::end(kFaces), [&](const LinhaFace& l) {
    return codigo == QLatin1String(l.codigo);
  });
  return it == std::end(kFaces) ? kPadrao : it->face;
}

FaceBoleto FaceDoTitulo(const TfvlTitulo& titulo) {
  FaceBoleto face = FaceDoBanco(CodigoBancoTitulo(titulo));
  if (face.correspondente)
    face.correspondente(face, titulo.Cedente.ContaBancaria->BancoCorrespondente);
  return face;
}

}  // namespace bankslip
