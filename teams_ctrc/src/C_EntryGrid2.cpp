#include "teams_ctrc/C_EntryGrid2.h"
#include "core/C_Global_Form5.h"

#include <QScopeGuard>
#include <memory>

#include "TeamsStatements.h"
#include "core/Pesquisa.h"
#include "db/TUpdateSQL.h"
#include "rtl/Exceptions.h"
#include "teams_ctrc/C_FiltroGlobal.h"
#include "teams_ctrc/Filtro.h"
#include "teams_ctrc/U_Listagem.h"
#include "teams_ctrc/U_Listagem5.h"

TF_EntryGrid2::TF_EntryGrid2(QWidget* AOwner) : TForm(AOwner) {
  setObjectName(QStringLiteral("F_EntryGrid2"));
  SetCaption(QStringLiteral("F_EntryGrid2"));
  SetBorderStyle(bsSizeable, biSystemMenu | biMinimize | biMaximize);
  SetClientSize(640, 400);
  Position = poScreenCenter;
  KeyPreview = true;

  PopupMenu1 = new TPopupMenu(this, QStringLiteral("PopupMenu1"));
  Novo1 = PopupMenu1->Add(QStringLiteral("Novo1"), QStringLiteral("&Novo"), ShortCut(VK_INSERT));
  Altera1 = PopupMenu1->Add(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                            ShortCut(VK_RETURN, ssAlt));
  Exclui1 = PopupMenu1->Add(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                            ShortCut(VK_DELETE, ssCtrl));
  N1 = PopupMenu1->AddSeparator(QStringLiteral("N1"));
  Filtro1 =
      PopupMenu1->Add(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), ShortCut('F', ssCtrl));
  Imprime1 = PopupMenu1->Add(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                             ShortCut('P', ssCtrl));
  N2 = PopupMenu1->AddSeparator(QStringLiteral("N2"));
  Sair1 = PopupMenu1->Add(QStringLiteral("Sair1"), QStringLiteral("&Sair"), ShortCut(VK_F4, ssAlt));
  N3 = PopupMenu1->AddSeparator(QStringLiteral("N3"));
  Permisses1 = PopupMenu1->Add(QStringLiteral("Permisses1"), QStringLiteral("Permissões"));
  SetPopupMenu(PopupMenu1);

  MontaBarraFerramentas(this, Panel_ToolBar, Panel_TopToolBar, ToolBar1);
  ToolBar1->ButtonWidth = 65;
  ToolBar1->ButtonHeight = kAlturaBotaoBarra;
  B_Novo = BotaoBarra(ToolBar1, QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                      QStringLiteral("Cria um novo registro"));
  B_Altera = BotaoBarra(ToolBar1, QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                        QStringLiteral("Altera o registro corrente"));
  B_Exclui = BotaoBarra(ToolBar1, QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                        QStringLiteral("Exclui o registro corrente"));
  ToolButton1 = new TToolSeparator(ToolBar1, QStringLiteral("ToolButton1"));
  B_Filtro = BotaoBarra(ToolBar1, QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"),
                        QStringLiteral("Filtra os dados"));
  B_Print = BotaoBarra(ToolBar1, QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                       QStringLiteral("Imprime relatório de conferência"));
  ToolButton2 = new TToolSeparator(ToolBar1, QStringLiteral("ToolButton2"));
  B_Sair = BotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                      QStringLiteral("Fechar a tela"));
  ToolBar1->layoutButtons();
  Bevel_Panel = new TBevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"), bsBottomLine);
  Bevel_Panel->SetAlign(alBottom);
  Bevel_Panel->SetHeight(3);
  B_Print->SetEnabled(false);
  // No action is allowed before the rights have been read.
  AtualizaAcoes();

  B_Altera->OnClick = [this](TObject* Sender) { B_AlteraClick(Sender); };
  B_Exclui->OnClick = [this](TObject* Sender) { B_ExcluiClick(Sender); };
  B_Filtro->OnClick = [this](TObject* Sender) { B_FiltroClick(Sender); };
  B_Print->OnClick = [this](TObject* Sender) { B_PrintClick(Sender); };
  B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };
  LigaMenusBotoes({{Novo1, B_Novo},
                   {Altera1, B_Altera},
                   {Exclui1, B_Exclui},
                   {Filtro1, B_Filtro},
                   {Imprime1, B_Print},
                   {Sair1, B_Sair}});

  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  OnKeyPress = [this](TObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
}

TF_EntryGrid2::~TF_EntryGrid2() = default;

void TF_EntryGrid2::FormCreate(TObject*) {}

void TF_EntryGrid2::AtualizaAcoes() {
  B_Novo->SetEnabled(Direitos.Lidos && !Direitos.NO_Insert);
  B_Exclui->SetEnabled(Direitos.Lidos && !Direitos.NO_Delete);
  B_Altera->SetEnabled(Direitos.Lidos);
  B_Altera->SetCaption(Direitos.Lidos && Direitos.NO_Update ? QStringLiteral("&Visualiza")
                                                            : QStringLiteral("&Altera"));
  Novo1->SetEnabled(B_Novo->Enabled());
  Altera1->SetEnabled(B_Altera->Enabled());
  Exclui1->SetEnabled(B_Exclui->Enabled());
}

void TF_EntryGrid2::FormShow(TObject*) {
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  // Captured once: a later hide and show must not take a filtered text as the base.
  if (!m_sqlInicialCapturado && MainTableFiltro) {
    SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
    m_sqlInicialCapturado = true;
  }
  Application->ProcessMessages();
  Direitos = TDireitos();
  AtualizaAcoes();
  Direitos = LeDireitos();
  AtualizaAcoes();
  if (MainTable) MainTable->Open();
}

void TF_EntryGrid2::FormDestroy(TObject*) {
  if (MainTable) MainTable->Close();
}

void TF_EntryGrid2::FormKeyPress(TObject*, QChar& Key) {
  if (Key != QChar(13)) return;
  Key = QChar();
  SelectNext(ActiveControl(), true, true);
}

void TF_EntryGrid2::B_AlteraClick(TObject*) {}

void TF_EntryGrid2::B_ExcluiClick(TObject*) {}

void TF_EntryGrid2::B_SairClick(TObject*) {
  Close();
}

void TF_EntryGrid2::B_FiltroClick(TObject*) {
  Filtra(false, ULTIMA_CONDICAO_EXTRA);
}

void TF_EntryGrid2::AplicaFiltro(const QString& Condicao) {
  Filtra(true, Condicao);
}

void TF_EntryGrid2::Filtra(bool oculto, const QString& condicaoExtra) {
  if (!MainTableFiltro) MainTableFiltro = MainTable;
  if (!MainTableFiltro) return;
  if (!m_sqlInicialCapturado) {
    SQL_INICIAL_Filtro = MainTableFiltro->SQL().Text();
    m_sqlInicialCapturado = true;
  }
  QString resultado;
  QString criterio;
  QString ordem;
  std::vector<TF_FiltroGlobal::TParametro> parametros;
  {
    std::unique_ptr<TF_FiltroGlobal> dialogo(
        vcl::CreateForm<TF_FiltroGlobal>(Application->Owner()));
    dialogo->SQL_MAINTABLE = SQL_INICIAL_Filtro;
    dialogo->CONDICAO_EXTRA = condicaoExtra;
    dialogo->MemoWhere->SetText(ULTIMO_CRITERIO_Filtro);
    dialogo->ListFieldOrderSelect->SetCommaText(ULTIMO_ORDER_BY_Filtro);
    TQuery* tabela = MainTableFiltro.data();
    resultado = dialogo->Filtro(tabela, oculto);
    // A cancelled dialog changes nothing, whatever text it hands back.
    if (!dialogo->Aceito()) return;
    parametros = dialogo->ParametersValues;
    criterio = dialogo->MemoWhere->Text();
    ordem = dialogo->ListFieldOrderSelect->CommaText();
  }
  ULTIMO_CRITERIO_Filtro = criterio;
  ULTIMO_ORDER_BY_Filtro = ordem;
  if (oculto) ULTIMA_CONDICAO_EXTRA = condicaoExtra;
  TCursorGuard cursor;
  TQuery& q = *MainTableFiltro;
  const QString anterior = q.SQL().Text();
  const TParams valores = q.Params();
  const bool aberta = q.Active();
  q.Close();
  q.setUserCriterion(true);
  q.SQL().Clear();
  q.SQL().Add(resultado);
  for (const TF_FiltroGlobal::TParametro& p : parametros)
    if (TParam* destino = q.Params().FindParam(p.Nome)) {
      destino->SetDataType(p.Tipo);
      destino->SetValue(p.Valor);
    }
  try {
    q.Open();
  } catch (const Exception&) {
    // A criterion that fails only as it runs (cancelled, too large) leaves the list as it was.
    q.Close();
    q.SQL().SetText(anterior);
    q.Params().AssignValues(valores);
    if (aberta) q.Open();
    throw;
  }
}

void TF_EntryGrid2::OnCliqueTitulo(TColumn* Column) {
  TCursorGuard cursor;
  TField* campo = Column ? Column->Field() : nullptr;
  auto* q = campo ? qobject_cast<TQuery*>(campo->DataSet()) : nullptr;
  if (!q) throw Exception(QStringLiteral("A coluna não está ligada a uma consulta."));
  const QString sql = pesquisa::OrdenaPorTitulo(q->SQL().Text(), campo->FieldName());
  const TParams valores = q->Params();
  q->Close();
  q->SQL().SetText(sql);
  q->Params().AssignValues(valores);
  q->Open();
  auto* dono = dynamic_cast<TF_EntryGrid2*>(q->parent());
  if (dono && dono->MainTableFiltro == q)
    dono->ULTIMO_ORDER_BY_Filtro = pesquisa::NomeColuna(campo->FieldName());
}

void TF_EntryGrid2::AtualizaValueFields(const QString& pChaveUnica) {
  if (!MainTable) return;
  TQuery& tabela = *MainTable;
  auto* atualizacao = dynamic_cast<TUpdateSQL*>(tabela.UpdateObject());
  if (!atualizacao || !tabela.CachedUpdates())
    throw Exception(
        QStringLiteral("A lista não usa atualizações em cache com instruções próprias."));
  TField* chave = tabela.FindField(pChaveUnica);
  if (!chave)
    throw Exception(
        QStringLiteral("O campo chave \"%1\" não está entre os campos da lista.").arg(pChaveUnica));
  // Marking the row applied would also mark other rows' pending changes as written.
  const int pendentes = tabela.PendingUpdateCount();
  if (pendentes > 1 || (pendentes == 1 && tabela.UpdateStatus() == usUnmodified))
    throw Exception(
        QStringLiteral("Existem alterações pendentes em outros registros da lista. "
                       "Grave-as antes de atualizar o registro."));
  const QString modificacao = atualizacao->ModifySQL().Text();
  const auto restaura =
      qScopeGuard([atualizacao, modificacao] { atualizacao->SetModifySQL(modificacao); });
  TQuery temporaria;
  temporaria.SetDatabaseName(QStringLiteral("Data_Base"));
  temporaria.SQL().Add(QStringLiteral("SELECT * FROM ( ") + SQL_INICIAL_Filtro +
                       QStringLiteral(" )"));
  temporaria.SQL().Add(QStringLiteral(" WHERE ") + pesquisa::NomeColuna(chave->FieldName()) +
                       QStringLiteral(" = :pChaveUnica"));
  for (int i = 0; i < temporaria.ParamCount(); ++i) {
    TParam& p = temporaria.Params()[i];
    if (p.Name().compare(QLatin1String("pChaveUnica"), Qt::CaseInsensitive) == 0) {
      p.SetDataType(chave->DataType());
      p.SetValue(chave->AsVariant());
    } else if (i < tabela.ParamCount()) {
      p.SetDataType(tabela.Params()[i].DataType());
      p.SetValue(tabela.Params()[i].Value());
    }
  }
  temporaria.Open();
  if (temporaria.IsEmpty()) return;
  atualizacao->SetModifySQL(QString::fromUtf8(kSqlAtualizacaoInofensiva));
  tabela.Edit();
  for (int i = 0; i < temporaria.FieldCount() && i < tabela.FieldCount(); ++i)
    tabela.Fields()[i].SetAsVariant(temporaria.Fields()[i].AsVariant());
  tabela.Post();
  tabela.ApplyUpdates();
  tabela.CommitUpdates();
}

void TF_EntryGrid2::B_PrintClick(TObject*) {
  const QString titulo = QStringLiteral("Listagem ") + Caption();
  if (Grid) {
    // Freed when the listing ends, also after a failure.
    const auto relatorio = std::make_unique<TF_Listagem>(Application->Owner());
    F_Listagem = relatorio.get();
    relatorio->CriaRelatorio(Grid);
    relatorio->QRLabel1->setCaption(titulo);
    relatorio->Preview();
  } else if (cxGridTV || cxGridBandTV) {
    const auto relatorio = std::make_unique<TF_Listagem5>(Application->Owner());
    F_Listagem5 = relatorio.get();
    if (cxGridTV)
      relatorio->CriaRelatorio(cxGridTV.data());
    else
      relatorio->CriaRelatorio(cxGridBandTV.data());
    relatorio->QRLabel1->setCaption(titulo);
    relatorio->Preview();
  }
}
