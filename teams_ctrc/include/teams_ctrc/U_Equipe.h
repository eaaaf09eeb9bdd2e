#pragma once

#include <QPointer>

#include "db/TDataSource.h"
#include "db/TQuery.h"
#include "db/TUpdateSQL.h"
#include "teams_ctrc/C_EntryGrid2.h"

class TF_Equipe_Detalhe;

// The sales-team list ("Equipe de Vendas"). Each list creates its own detail form and
// releases it when it goes.
class TF_Equipe : public TF_EntryGrid2 {
 public:
  explicit TF_Equipe(QWidget* AOwner);
  QString ClassName() const override { return QStringLiteral("TF_Equipe"); }

  TDBGrid* DBGrid1;
  TDataSource* DS_Equipe;
  TQuery* Q_Equipe;
  TUpdateSQL* Upd_Equipe;

  TF_Equipe_Detalhe* Detalhe() const;

  void FormCreate(TObject* Sender) override;
  void FormDestroy(TObject* Sender) override;
  void B_NovoClick(TObject* Sender);
  void B_AlteraClick(TObject* Sender) override;
  void B_ExcluiClick(TObject* Sender) override;
  void DBGrid1DblClick(TObject* Sender);
  void B_PrintClick(TObject* Sender) override;
  void Q_EquipeAfterInsert(TDataSet& DataSet);
  void Q_EquipeBeforePost(TDataSet& DataSet);

 private:
  QPointer<TF_Equipe_Detalhe> F_Equipe_Detalhe;
};

// The list form the last ex_equipe created.
extern QPointer<TF_Equipe> F_Equipe;

// ex_equipe's body: creates the list through the application object and shows it.
void AbreEquipe(bool modal);
