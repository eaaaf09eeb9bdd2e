#include "core/U_DataModule_Library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CoreStatements.h"
#include "core/C_Global_Form5.h"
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

  imageListVeiculos = new TImageList(this, QStringLiteral("imageListVeiculos"), 256, 150);
  ImageListCheckListVeiculos =
      new TImageList(this, QStringLiteral("ImageListCheckListVeiculos"), 256, 150);
  ImageListPneus = new TImageList(this, QStringLiteral("ImageListPneus"), 48, 70);

  cxLocalizer = new TcxLocalizer(this, QStringLiteral("cxLocalizer"));

  Main_StyleRepository = new TcxStyleRepository(this, QStringLiteral("Main_StyleRepository"));
  montaEstilos();

  OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
}

namespace {

// The "Windows Standard" look: the parts of a grid view and the style each one takes.
struct ParteEstilo {
  const char* parte;
  QRgb fundo;
  QRgb texto;
  bool negrito;
};

constexpr ParteEstilo kWindowsStandard[] = {
    {"Background", 0xFFFFFFFF, 0xFF000000, false},  {"Content", 0xFFFFFFFF, 0xFF000000, false},
    {"ContentEven", 0xFFFFFFFF, 0xFF000000, false}, {"ContentOdd", 0xFFF5F5F5, 0xFF000000, false},
    {"FilterBox", 0xFFD4D0C8, 0xFF000000, false},   {"Footer", 0xFFD4D0C8, 0xFF000000, false},
    {"Group", 0xFFD4D0C8, 0xFF000000, false},       {"GroupByBox", 0xFF808080, 0xFFD4D0C8, false},
    {"Header", 0xFFD4D0C8, 0xFF000000, false},      {"Inactive", 0xFFD4D0C8, 0xFF000000, false},
    {"IncSearch", 0xFF0A246A, 0xFFFFFFFF, false},   {"Indicator", 0xFFD4D0C8, 0xFF000000, false},
    {"Preview", 0xFFFFFFFF, kMarinho, false},       {"Selection", 0xFF0A246A, 0xFFFFFFFF, false},
};
constexpr ParteEstilo kBandas[] = {
    {"BandBackground", 0xFFD4D0C8, 0xFF000000, false},
    {"BandHeader", 0xFFD4D0C8, 0xFF000000, true},
};
constexpr int kEstilos = 23;

}  // namespace

void TDataModule_Library::montaEstilos() {
  for (int i = 1; i <= kEstilos; ++i)
    Main_StyleRepository->CreateStyle(QStringLiteral("cxStyle%1").arg(i));
  int proximo = 0;
  const auto estilo = [&](const ParteEstilo& p) {
    TcxStyle* s = Main_StyleRepository->Styles(proximo++);
    s->Color = QColor::fromRgba(p.fundo);
    s->TextColor = QColor::fromRgba(p.texto);
    s->Font.setBold(p.negrito);
    return s;
  };
  TcxGridStyleSheet* tabela = Main_StyleRepository->CreateStyleSheet(QStringLiteral("Default"),
                                                                     TcxStyleSheetKind::TableView);
  TcxGridStyleSheet* bandas = Main_StyleRepository->CreateStyleSheet(
      QStringLiteral("Default2"), TcxStyleSheetKind::BandedTableView);
  tabela->Caption = bandas->Caption = QStringLiteral("Windows Standard");
  // Both sheets share the table parts' styles; the banded one adds its bands.
  for (const ParteEstilo& p : kWindowsStandard) {
    TcxStyle* s = estilo(p);
    tabela->SetStyle(QString::fromLatin1(p.parte), s);
    bandas->SetStyle(QString::fromLatin1(p.parte), s);
  }
  for (const ParteEstilo& p : kBandas)
    bandas->SetStyle(QString::fromLatin1(p.parte), estilo(p));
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
  q.SQL().Add(QString::fromUtf8(kSqlSET_NLS_PARAMETERS));
  q.ExecSQL();

  double empresa = 1;
  if (!TryStrToFloat(Sender.Params().Values(QStringLiteral("DEFAULT COMPANY")), empresa))
    empresa = 1;
  q.SQL().Clear();
  q.SQL().Add(QString::fromUtf8(kSqlSET_EMPRESA));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(empresa);
  q.ExecSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
  TQuery q;
  q.SetDatabaseName(QStringLiteral("Data_Base"));
  q.SQL().Add(QString::fromUtf8(kSqlSET_EMPRESA));
  q.ParamByName(QStringLiteral("empresa")).SetAsFloat(codigo_empresa);
  q.ExecSQL();
}
