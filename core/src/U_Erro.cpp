#include "core/U_Erro.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QStyle>

#include "CoreStatements.h"
#include "core/C_Global_Form5.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "core/U_ProcessarContabilizacaoInconsistencia.h"
#include "db/TQuery.h"
#include "rtl/StringList.h"
#include "zdb/Erp.h"

namespace {

QString mensagemDe(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message;
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown exception");
}

// The server is asked only on the connection handed over by the host: the handler must never
// make Database1 log in by itself.
bool servidorDisponivel() {
  return DataModule_Library && DataModule_Library->Database1->Connected();
}

void executa(const QString& sql) {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(sql);
  q.ExecSQL();
}

// The dialog has no title bar of its own: its picture draws the frame and the caption, so the
// box stands out from the form behind it.
QPixmap fundo(QSize tamanho, const QString& caption, const QFont& fonte) {
  QPixmap p(tamanho);
  p.fill(Qt::white);
  QPainter g(&p);
  g.fillRect(0, 0, tamanho.width(), 30, QColor(kMarinho));
  QFont negrito = fonte;
  negrito.setBold(true);
  g.setFont(negrito);
  g.setPen(Qt::white);
  g.drawText(QRect(12, 0, tamanho.width() - 24, 30), Qt::AlignLeft | Qt::AlignVCenter, caption);
  g.setPen(QPen(QColor(kMarinho), 2));
  g.drawRect(QRectF(1, 1, tamanho.width() - 2, tamanho.height() - 2));
  return p;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_Erro"));
  SetCaption(QStringLiteral("Mensagem"));
  SetBorderStyle(bsNone, 0);
  SetClientSize(479, 208);
  SetColor(Qt::white);
  Position = poScreenCenter;

  Image1 = new TImage(this, QStringLiteral("Image1"));
  Image1->SetAlign(alClient);
  Image1->SetStretch(true);
  Image1->SetTabStop(false);
  // Both pictures are drawn when first painted, not when the library loads: the caption's bold
  // font and the style's icon would cost the load more than the rest of the dialog, and most
  // sessions never show an error.
  Image1->SetPicture([this] { return fundo(size(), Caption(), font()); });

  Image2 = new TImage(this, QStringLiteral("Image2"));
  Image2->SetBounds(96, 71, 53, 57);
  Image2->SetTabStop(false);
  Image2->setAlignment(Qt::AlignCenter);
  Image2->SetPicture(
      [this] { return style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48); });

  PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
  Copiarinformaestcnicas1 = PopupMenu1->Add(QStringLiteral("Copiarinformaestcnicas1"),
                                            QStringLiteral("Copiar informações técnicas"));
  Fechar1 =
      PopupMenu1->Add(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), ShortCut(VK_RETURN));

  Memo1 = new TMemo(this, QStringLiteral("Memo1"));
  Memo1->SetBounds(159, 71, 305, 90);
  Memo1->SetReadOnly(true);
  Memo1->SetBorder(false);
  Memo1->SetFontColor(QColor(kMarinho));
  Memo1->SetPopupMenu(PopupMenu1);

  SpeedButton1 = new TSpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
  SpeedButton1->SetBounds(270, 169, 100, 25);
  SpeedButton1->SetFlat(true);
  SpeedButton1->SetFontColor(QColor(kMarinho));
  SpeedButton1->SetFontBold(true);
  SpeedButton1->setCursor(Qt::PointingHandCursor);
  SpeedButton1->SetTabStop(false);

  SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
  Fechar1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
  Copiarinformaestcnicas1->OnClick = [this](TObject* Sender) {
    Copiarinformaestcnicas1Click(Sender);
  };
}

void TF_Erro::Translate(TObject*, const Exception& E) noexcept {
  const QString mensagem = E.Message;
  try {
    // An error raised while the dialog is up is shown by the default box.
    if (Modal()) {
      Application->ShowException(E);
      return;
    }
    if (mensagem.contains(kMarcaContabilizacao))
      mostraInconsistencias(mensagem);
    else
      traduzEMostra(mensagem);
  } catch (...) {
    mostraMensagemOriginal(mensagem, mensagem);
  }
}

void TF_Erro::traduzEMostra(const QString& mensagem) {
  sMensagemTecnica = mensagem;
  QString texto = mensagem;
  if (servidorDisponivel()) {
    try {
      TQuery q(this);
      q.SetDatabaseName(QStringLiteral("Data_Base"));
      q.SQL().Add(QString::fromUtf8(kSqlmensagem_erro));
      q.ParamByName(QStringLiteral("1")).SetAsString(mensagem);
      q.Open();
      texto = q.FieldByName(QStringLiteral("mensagem")).AsString();
    } catch (...) {
      // Without the server's text the user still gets the original message.
      texto = mensagem;
    }
  }
  // What the server did not translate still reaches the user in Portuguese; the technical
  // message keeps the engine's own words.
  if (texto == mensagem) texto = zdb::erp::inPortuguese(mensagem);
  Memo1->SetText(texto);
  mostra();
}

void TF_Erro::mostraInconsistencias(const QString& mensagem) {
  if (!servidorDisponivel()) {
    mostraMensagemOriginal(mensagem, mensagem);
    return;
  }
  try {
    executa(QString::fromUtf8(kSqlgrava_inconsistencia));
  } catch (...) {
    mostraMensagemOriginal(
        mensagem, mensagem + QStringLiteral("\r\n") + mensagemDe(std::current_exception()));
    return;
  }

  // From here on the cleanup always runs, once.
  QString falha;
  TF_ProcessarContabilizacaoInconsistencia* lista = nullptr;
  try {
    Application->CreateForm(lista);
    F_ProcessarContabilizacaoInconsistencia = lista;
    lista->Q_Inconsistencia->Close();
    lista->Q_Inconsistencia->Open();
    if (!lista->Q_Inconsistencia->IsEmpty()) lista->ShowModal();
  } catch (...) {
    falha = mensagemDe(std::current_exception());
  }
  if (lista) lista->Release();
  F_ProcessarContabilizacaoInconsistencia = nullptr;
  try {
    executa(QString::fromUtf8(kSqlzera_inconsistencia));
  } catch (...) {
    if (!falha.isEmpty()) falha += QStringLiteral("\r\n");
    falha += mensagemDe(std::current_exception());
  }
  if (!falha.isEmpty()) mostraMensagemOriginal(mensagem, mensagem + QStringLiteral("\r\n") + falha);
}

void TF_Erro::mostraMensagemOriginal(const QString& mensagem, const QString& tecnica) {
  try {
    sMensagemTecnica = tecnica;
    Memo1->SetText(zdb::erp::inPortuguese(mensagem));
    mostra();
  } catch (...) {
    qWarning("F_Erro: error not shown: %s", qPrintable(mensagem));
  }
}

void TF_Erro::mostra() {
  SetModalResult(mrNone);
  Memo1->SetFocus();
  ShowModal();
}

QString TF_Erro::InformacoesTecnicas() const {
  TStringList linhas;
  linhas.Add(QStringLiteral("****** Mensagem Exibida ******"));
  linhas.Add(Memo1->Text());
  linhas.Add(QString());
  linhas.Add(QStringLiteral("****** Mensagem Técnica ******"));
  linhas.Add(sMensagemTecnica);
  return linhas.Text();
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject*) {
  QApplication::clipboard()->setText(InformacoesTecnicas());
}

void TF_Erro::SpeedButton1Click(TObject*) {
  SetModalResult(mrOk);
}
