#pragma once

#include <QStringView>

#include "rtl/Exceptions.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

// The library's error dialog; Translate is the application's exception handler from DBSync on.
class TF_Erro : public TForm {
 public:
  explicit TF_Erro(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Erro"); }

  TImage* Image1;
  TImage* Image2;
  TMemo* Memo1;
  TSpeedButton* SpeedButton1;
  TPopupMenu* PopupMenu1;
  TMenuItem* Copiarinformaestcnicas1;
  TMenuItem* Fechar1;

  // The raw message of the last error shown, for the clipboard.
  QString sMensagemTecnica;

  // Has the server translate the message and shows it; accounting-posting failures
  // ("CTB_ONLINE") show the recorded inconsistencies instead. Never throws: whatever fails
  // in here, the user still sees the original message.
  void Translate(TObject* Sender, const Exception& E) noexcept;
  void Copiarinformaestcnicas1Click(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);

  // The text "Copiar informações técnicas" puts on the clipboard.
  QString InformacoesTecnicas() const;

 private:
  void traduzEMostra(const QString& mensagem);
  void mostraInconsistencias(const QString& mensagem);
  void mostraMensagemOriginal(const QString& mensagem, const QString& tecnica);
  void mostra();
};

// Marker of the errors raised by the server's online accounting posting.
inline constexpr QStringView kMarcaContabilizacao = u"CTB_ONLINE";
