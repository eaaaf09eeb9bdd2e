#include "core/U_DataModule_Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/TQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

namespace {

const char* const kSenhaEnv = "NORVEX_ZELTA_USER_PASSWORD";
const char* const kSenhaArquivoEnv = "NORVEX_ZELTA_USER_PASSWORD_FILE";

QString arquivoDaSenha() {
  const QString path = qEnvironmentVariable(kSenhaArquivoEnv);
  if (!path.isEmpty()) return path;
  return QDir::home().filePath(QStringLiteral(".config/norvex/zelta_user.password"));
}

// Statements that carry the password never leave here with it.
QString semSenha(QString text, const QString& senha) {
  if (!senha.isEmpty()) text.replace(senha, QStringLiteral("****"));
  return text;
}

}  // namespace

QString SenhaPapelZeltaUser() {
  const QString fromEnv = qEnvironmentVariable(kSenhaEnv);
  if (!fromEnv.isEmpty()) return fromEnv;
  const QString path = arquivoDaSenha();
  QFileInfo info(path);
  if (!info.exists()) throw Exception(QStringLiteral("Senha do papel ZELTA_USER não configurada."));
  const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                      QFileDevice::WriteOther;
  if (info.permissions() & others)
    throw Exception(
        QStringLiteral("O arquivo da senha do papel ZELTA_USER deve ser legível só pelo dono: %1")
            .arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(path));
  const QString senha = Trim(QString::fromUtf8(file.readAll()));
  if (senha.isEmpty())
    throw Exception(QStringLiteral("Senha do papel ZELTA_USER não configurada."));
  return senha;
}

TDataModule_Library::TDataModule_Library(QObject* AOwner) : TDataModule(AOwner) {
  setObjectName(QStringLiteral("DataModule_Library"));

  siLangDispatcher_Main = new TsiLangDispatcher(this, QStringLiteral("siLangDispatcher_Main"));

  Database1 = new TDatabase(this);
  Database1->setObjectName(QStringLiteral("Database1"));
  Database1->SetDatabaseName(QStringLiteral("Data_Base"));
  Database1->SetDriverName(QStringLiteral("ORACLE"));
  Database1->SetSessionName(QStringLiteral("Default"));
  Database1->SetLoginPrompt(false);
  Database1->BeforeConnect = [this](TDatabase&) {
    if (m_selfLoginBlocked)
      throw EDatabaseError(QStringLiteral(
          "A conexão com o banco de dados não foi recebida do sistema (DBSync falhou)."));
  };
  Database1->AfterConnect = [this](TDatabase& Sender) { Database1AfterConnect(Sender); };

  cxLocalizer = new TcxLocalizer(this, QStringLiteral("cxLocalizer"));

  OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
}

void TDataModule_Library::DataModuleCreate(TObject*) {
  const QString path =
      QDir(Application->ExeDir()).filePath(QStringLiteral("traducaodevexpress.ini"));
  if (!QFileInfo::exists(path)) return;
  cxLocalizer->LoadFromFile(path);
  cxLocalizer->SetLanguageIndex(1);
  cxLocalizer->SetActive(true);
  vcl::setActiveLocalizer(cxLocalizer);
}

void TDataModule_Library::Database1AfterConnect(TDatabase& Sender) {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));

  const QString senha = SenhaPapelZeltaUser();
  q.SQL().Add(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY") + u' ' + senha);
  try {
    q.ExecSQL();
  } catch (const EDatabaseError& e) {
    throw EDatabaseError(semSenha(e.Message, senha), semSenha(e.TechnicalDetail, senha));
  }

  q.SQL().Clear();
  q.SQL().Add(QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;"));
  q.ExecSQL();

  double empresa = 1;
  if (!TryStrToFloat(Sender.Params().Values(QStringLiteral("DEFAULT COMPANY")), empresa))
    empresa = 1;
  q.SQL().Clear();
  q.SQL().Add(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(empresa);
  q.ExecSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;"));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigo_empresa);
  q.ExecSQL();
}
