#include "core/C_Print_Form5.h"

#include <QScopeGuard>

#include "core/C_Single_Form5.h"
#include "core/U_DataModule_Library.h"
#include "core/U_Library.h"
#include "core/U_Preview.h"
#include "rtl/Exceptions.h"
#include "vcl/Guard.h"
#include "xlsx/Workbook.h"

namespace {

struct Botao {
  TSpeedButton* TF_Print_Form5::*botao;
  const char* nome;
  const char* caption;
  const char* hint;
};
const Botao kBotoes[] = {
    {&TF_Print_Form5::B_Visualiza, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo"},
    {&TF_Print_Form5::B_Imprime, "B_Imprime", "&Imprime", "Imprimir o relatório"},
    {&TF_Print_Form5::B_Exportar, "B_Exportar", "E&xportar", "Exportar"},
    {&TF_Print_Form5::B_Envia, "B_Envia", "&Envia", "Enviar E-mail"},
    {&TF_Print_Form5::B_Sair, "B_Sair", "&Sair", "Fechar a janela"},
};

// Component, property, Portuguese, Spanish, English.
const char* const kTraducoes[][5] = {
    {"", "Caption", "Relatorio", "Reporte", "Report"},
    {"B_Visualiza", "Caption", "&Visualiza", "&Ver", "&View"},
    {"B_Imprime", "Caption", "&Imprime", "&Imprime", "&Print"},
    {"B_Envia", "Caption", "&Envia", "&Envia", "&Send"},
    {"B_Sair", "Caption", "&Sair", "&Salir", "E&xit"},
    {"B_Visualiza", "Hint", "Exibir o relatório em vídeo", "Vea el informe en video",
     "View the report on video"},
    {"B_Imprime", "Hint", "Imprimir o relatório", "Imprimir el informe", "Print the report"},
    {"B_Envia", "Hint", "Enviar E-mail", "Enviar correo", "Send E-mail"},
    {"B_Sair", "Hint", "Fechar a janela", "Cierre la ventana", "Close the window"},
};

enum class Idioma { Portugues, Espanhol, Ingles };

// The message dialogs' captions and buttons, in the user's language.
vcl::DialogTexts textosDialogos(Idioma idioma) {
  const char* const portugues[15] = {
      "Aviso",    "Erro",   "Informação",      "Confirmação",     "&Sim",
      "&Não",     "OK",     "Cancelar",        "&Anular",         "&Repetir",
      "&Ignorar", "&Todos", "N&ão para todos", "Sim para t&odos", "A&juda"};
  const char* const ingles[15] = {"Warning", "Error", "Information", "Confirm",     "&Yes",
                                  "&No",     "OK",    "Cancel",      "&Abort",      "&Retry",
                                  "&Ignore", "&All",  "N&o to All",  "Yes to &All", "&Help"};
  const char* const castelhano[15] = {"Advertencia",
                                      "Error",
                                      "Información",
                                      "Confirmar",
                                      "&Sí",
                                      "&No",
                                      "OK",
                                      "Cancelar",
                                      "&Abortar",
                                      "&Reintente",
                                      "&Pasar por alto",
                                      "&Todo",
                                      "N&o a todo",
                                      "Sí &a todo",
                                      "&Ayudar"};
  const char* const* t = idioma == Idioma::Espanhol ? castelhano
                         : idioma == Idioma::Ingles ? ingles
                                                    : portugues;
  vcl::DialogTexts textos;
  for (int i = 0; i < 4; ++i)
    textos.captions[i] = QString::fromUtf8(t[i]);
  for (int i = 0; i < 11; ++i)
    textos.buttons[i] = QString::fromUtf8(t[4 + i]);
  return textos;
}

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* AOwner) : TF_Global_Form5(AOwner) {
  setObjectName(QStringLiteral("F_Print_Form5"));
  SetCaption(QStringLiteral("Relatorio"));
  SetBorderStyle(bsSingle, biSystemMenu);
  Position = poScreenCenter;
  KeyPreview = true;

  for (const Botao& b : kBotoes)
    this->*b.botao = BotaoBarra(ToolBar1, QString::fromLatin1(b.nome), QString::fromUtf8(b.caption),
                                QString::fromUtf8(b.hint));
  B_Exportar->SetVisible(false);
  B_Envia->SetVisible(false);
  ToolBar1->layoutButtons();
  PrintDialog1.AllowPageRange = true;

  siLang_F_Print_Form5 = new TsiLang(this, QStringLiteral("siLang_F_Print_Form5"));
  for (const auto& t : kTraducoes)
    siLang_F_Print_Form5->Add(
        QString::fromLatin1(t[0]), QString::fromLatin1(t[1]),
        {QString::fromUtf8(t[2]), QString::fromUtf8(t[3]), QString::fromUtf8(t[4])});
  siLang_F_Print_Form5->SetDialogTexts(1, textosDialogos(Idioma::Portugues));
  siLang_F_Print_Form5->SetDialogTexts(2, textosDialogos(Idioma::Espanhol));
  siLang_F_Print_Form5->SetDialogTexts(3, textosDialogos(Idioma::Ingles));
  if (DataModule_Library)
    siLang_F_Print_Form5->SetDispatcher(DataModule_Library->siLangDispatcher_Main);

  B_Visualiza->OnClick = [this](TObject* Sender) { B_VisualizaClick(Sender); };
  B_Imprime->OnClick = [this](TObject* Sender) { B_ImprimeClick(Sender); };
  B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnKeyPress = [this](TObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
}

TF_Print_Form5::~TF_Print_Form5() = default;

// Runs once the whole form exists, so the buttons already carry the descendant's handlers.
void TF_Print_Form5::FormCreate(TObject*) {
  Application->ProcessMessages();
  EventoVisualizaFilho = B_Visualiza->OnClick;
  EventoImprimeFilho = B_Imprime->OnClick;
  B_Visualiza->OnClick = [this](TObject* Sender) { VisualizaProtegido(Sender); };
  B_Imprime->OnClick = [this](TObject* Sender) { ImprimeProtegido(Sender); };
  BotaoClicado = false;
}

void TF_Print_Form5::VisualizaProtegido(TObject* Sender) {
  executaProtegido(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ImprimeProtegido(TObject* Sender) {
  executaProtegido(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::executaProtegido(const TNotifyEvent& evento, TObject* Sender) {
  // A pending edit finishes and its exit checks run before the report starts.
  SetActiveControl(nullptr);
  if (BotaoClicado) throw EAbort();
  BotaoClicado = true;
  const auto flag = qScopeGuard([this] { BotaoClicado = false; });
  if (evento) evento(Sender);
}

void TF_Print_Form5::FormKeyPress(TObject*, QChar& Key) {
  RegraEnter(*this, Key);
}

void TF_Print_Form5::FormShow(TObject*) {}
void TF_Print_Form5::B_VisualizaClick(TObject*) {}
void TF_Print_Form5::B_ImprimeClick(TObject*) {}

void TF_Print_Form5::B_ConfiguraClick(TObject*) {
  PrintDialog1.Execute();
}

void TF_Print_Form5::B_SairClick(TObject*) {
  Close();
}

void TF_Print_Form5::Preview(TObject*, TppReport* Report) {
  TF_Preview* dialogo = nullptr;
  Application->CreateForm(dialogo);
  F_Preview = dialogo;
  const auto libera = qScopeGuard([dialogo] {
    if (dialogo) dialogo->Release();
  });
  dialogo->Execute(Report);
}

xlsx::Workbook& TF_Print_Form5::XLS() {
  if (!m_xls) m_xls = std::make_unique<xlsx::Workbook>();
  return *m_xls;
}
