#pragma once

#include "db/TDatabase.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/Translation.h"
#include "vcl/cxStyles.h"

// The library's one data module: the connection every query reaches as "Data_Base", the
// language dispatcher every translator follows and the grid texts' localizer. The picture lists
// and the grid styles are carried for the forms that share the module.
class TDataModule_Library : public TDataModule {
 public:
  explicit TDataModule_Library(QObject* AOwner);

  TsiLangDispatcher* siLangDispatcher_Main;
  TDatabase* Database1;
  TImageList* imageListVeiculos;
  TImageList* ImageListCheckListVeiculos;
  TImageList* ImageListPneus;
  TcxLocalizer* cxLocalizer;
  TcxStyleRepository* Main_StyleRepository;

  void DataModuleCreate(TObject* Sender);
  void Database1AfterConnect(TDatabase& Sender);
  // Makes a company the current company of the database session.
  void SetEmpresa(double codigo_empresa);

  // While blocked, Database1 refuses to log in by itself (a hand-over that failed half-way must
  // not let it connect on its own with the host's parameters).
  void SetSelfLoginBlocked(bool blocked) { m_selfLoginBlocked = blocked; }
  bool SelfLoginBlocked() const { return m_selfLoginBlocked; }

 private:
  void montaEstilos();
  bool m_selfLoginBlocked = false;
};

// The password of the role ZELTA_USER: a setting, never part of the code. Read from the
// environment variable NORVEX_ZELTA_USER_PASSWORD, else from the file named by
// NORVEX_ZELTA_USER_PASSWORD_FILE (default ~/.config/norvex/zelta_user.password), which must
// be readable by its owner only. Raises when it is not configured.
QString SenhaPapelZeltaUser();
