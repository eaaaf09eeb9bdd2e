// Caixa Econômica Federal (104): slip rules. Its CNAB 240 and CNAB 400 files live beside.

#include "bancos/NV_BANCOS.h"
#include "bancos/Regras.h"

using namespace bankslip::regras;

namespace {

QString CodigoCedente104(const TfvlTitulo& t) {
  const TfvlCedente& ced = t.Cedente;
  return ced.Cedente7posicoes ? Ced(t, 7) : Ced(t, 6) + ZerosEsquerda(ced.DigitoCodigoCedente, 1);
}

QString Especie104(TEspecieDocumento especie) {
  using E = TEspecieDocumento;
  switch (especie) {
    case E::edApoliceSeguro:
      return QStringLiteral("AP");
    case E::edCheque:
      return QStringLiteral("CH");
    case E::edDuplicataMercantil:
      return QStringLiteral("DM");
    case E::edDuplicataMercantialIndicacao:
      return QStringLiteral("DMI");
    case E::edDuplicataRural:
      return QStringLiteral("DR");
    case E::edDuplicataServico:
      return QStringLiteral("DS");
    case E::edDuplicataServicoIndicacao:
      return QStringLiteral("DSI");
    case E::edFatura:
      return QStringLiteral("FAT");
    case E::edLetraCambio:
      return QStringLiteral("LC");
    case E::edMensalidadeEscolar:
      return QStringLiteral("ME");
    case E::edNotaCreditoComercial:
      return QStringLiteral("NCC");
    case E::edNotaCreditoExportacao:
      return QStringLiteral("NCE");
    case E::edNotaCreditoIndustrial:
      return QStringLiteral("NCI");
    case E::edNotaCreditoRural:
      return QStringLiteral("NCR");
    case E::edNotaDebito:
      return QStringLiteral("ND");
    case E::edNotaPromissoria:
      return QStringLiteral("NP");
    case E::edNotaPromissoriaRural:
      return QStringLiteral("NPR");
    case E::edNotaSeguro:
      return QStringLiteral("NS");
    case E::edParcelaConsorcio:
      return QStringLiteral("PC");
    case E::edRecibo:
      return QStringLiteral("RC");
    case E::edTriplicataMercantil:
      return QStringLiteral("TM");
    case E::edTriplicataServico:
      return QStringLiteral("TS");
    default:
      return {};
  }
}

}  // namespace

QString TfvlBanco104::CalcularDigitoNossoNumero(const TfvlTitulo& t) {
  return CalcularModulo11(NossoRegistrado(t, 17), 9);
}

QString TfvlBanco104::GetCampoLivreCodigoBarra(const TfvlTitulo& t) {
  const QString n = NossoRegistrado(t, 17);
  const QString campo =
      CodigoCedente104(t) + n.mid(2, 3) + n.mid(0, 1) + n.mid(5, 3) + n.mid(1, 1) + n.mid(8, 9);
  return campo + CalcularModulo11(campo, 9);
}

void TfvlBanco104::FormatarBoleto(const TfvlTitulo& t, QString& AAgenciaCodigoCedente,
                                  QString& ANossoNumero, QString& ACarteira,
                                  QString& AEspecieDocumento, QString& AUsoBanco) {
  const TfvlCedente& ced = t.Cedente;
  AAgenciaCodigoCedente =
      Agencia(t) + "/" + Ced(t, ced.Cedente7posicoes ? 7 : 6) + "-" + ced.DigitoCodigoCedente;
  ANossoNumero = NossoRegistrado(t, 17) + "-" + t.DigitoNossoNumero();
  ACarteira = BrancosDireita(t.Carteira, 2);
  AEspecieDocumento = Especie104(t.EspecieDocumento);
  AUsoBanco = Trim(Conta(t).UsoBanco);
}
