#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "core/U_DataModule_Library.h"
#include "db/TQuery.h"
#include "testsupport/ErpTestDatabase.h"

namespace {

const char kSenha[] = "ZU7K2M9Q4X8B3N6V1C5L0P2R7T9W4";

// A data module of its own; Database1 logs in by itself on a fresh in-memory database.
class DataModule : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("NORVEX_ZELTA_USER_PASSWORD", kSenha, 1);
    setenv("ZDB_ZELTA_USER_PASSWORD", kSenha, 1);
    dm.reset(vcl::CreateForm<TDataModule_Library>(nullptr));
    dm->Database1->SetConnector(testsupport::memoryConnector());
  }
  void TearDown() override {
    dm.reset();
    unsetenv("NORVEX_ZELTA_USER_PASSWORD");
    unsetenv("ZDB_ZELTA_USER_PASSWORD");
  }
  zdb::Connection& conectaSozinho(const QString& params) {
    dm->Database1->SetParamsText(params);
    TQuery q;
    q.SetDatabaseName(QStringLiteral("data_base"));
    q.SQL().Add(QStringLiteral("select 1 um from dual"));
    q.Open();
    return *dm->Database1->Connection();
  }

  std::unique_ptr<TDataModule_Library> dm;
};

TEST_F(DataModule, SelfLoginSetsRoleLanguageAndDefaultCompany) {
  struct Caso {
    const char* params;
    int empresa;
  };
  const Caso casos[] = {{"DEFAULT COMPANY=3\r\n", 3},
                        {"DEFAULT COMPANY=x\r\n", 1},
                        {"", 1},
                        {"DEFAULT COMPANY=2,0\r\n", 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.params);
    dm->Database1->Close();
    zdb::Connection& conn = conectaSozinho(QString::fromLatin1(c.params));
    EXPECT_EQ(conn.company().toInt(), c.empresa);
    EXPECT_TRUE(conn.roleEnabled(QStringLiteral("ZELTA_USER")));
    const QStringList log = conn.statementLog();
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("SET ROLE ZELTA_USER IDENTIFIED BY ")));
    EXPECT_EQ(log[1], QStringLiteral("BEGIN ZELTA.SET_NLS_PARAMETERS; END;\r\n"));
    EXPECT_EQ(log[2], QStringLiteral("BEGIN ZELTA.PKG_ZELTA.SET_EMPRESA(:empresa); END;\r\n"));
    EXPECT_FALSE(log.join(QString()).contains(QLatin1String(kSenha))) << "password in the log";
  }
}

TEST_F(DataModule, AWrongOrMissingPasswordFailsWithoutShowingIt) {
  setenv("NORVEX_ZELTA_USER_PASSWORD", "ERRADA", 1);
  try {
    conectaSozinho(QString());
    ADD_FAILURE() << "logged in";
  } catch (const EDatabaseError& e) {
    EXPECT_FALSE(e.Message.contains(QLatin1String("ERRADA")));
    EXPECT_FALSE(e.TechnicalDetail.contains(QLatin1String("ERRADA")));
  }
  unsetenv("NORVEX_ZELTA_USER_PASSWORD");
  setenv("NORVEX_ZELTA_USER_PASSWORD_FILE", "/nonexistent/senha", 1);
  dm->Database1->Close();
  EXPECT_THROW(conectaSozinho(QString()), Exception);
  unsetenv("NORVEX_ZELTA_USER_PASSWORD_FILE");
}

TEST(RolePasswordFile, AFileReadableByOthersIsRefused) {
  unsetenv("NORVEX_ZELTA_USER_PASSWORD");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("senha"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("SEGREDO\n");
  f.close();
  setenv("NORVEX_ZELTA_USER_PASSWORD_FILE", path.toLocal8Bit().constData(), 1);
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(SenhaPapelZeltaUser(), QStringLiteral("SEGREDO"));
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  EXPECT_THROW(SenhaPapelZeltaUser(), Exception);
  unsetenv("NORVEX_ZELTA_USER_PASSWORD_FILE");
}

TEST_F(DataModule, SetEmpresaMakesTheCompanyCurrent) {
  zdb::Connection& conn = conectaSozinho(QString());
  dm->SetEmpresa(7);
  EXPECT_EQ(conn.company().toInt(), 7);
}

TEST_F(DataModule, CarriesThePictureListsAndTheGridStylesInItsOrder) {
  QStringList ordem;
  for (QObject* c : dm->children())
    ordem << c->objectName();
  EXPECT_EQ(ordem, (QStringList{"siLangDispatcher_Main", "Database1", "imageListVeiculos",
                                "ImageListCheckListVeiculos", "ImageListPneus", "cxLocalizer",
                                "Main_StyleRepository"}));
  for (TImageList* l : {dm->imageListVeiculos, dm->ImageListCheckListVeiculos})
    EXPECT_EQ(QSize(l->Width(), l->Height()), QSize(256, 150)) << l->objectName().toStdString();
  EXPECT_EQ(QSize(dm->ImageListPneus->Width(), dm->ImageListPneus->Height()), QSize(48, 70));
  QPixmap pneu(10, 10);
  pneu.fill(Qt::black);
  EXPECT_EQ(dm->ImageListPneus->Add(pneu), 0);
  EXPECT_EQ(dm->ImageListPneus->Image(0).size(), QSize(48, 70)) << "scaled to the list's size";

  TcxStyleRepository& r = *dm->Main_StyleRepository;
  ASSERT_EQ(r.StyleCount(), 23);
  EXPECT_EQ(r.Styles(0)->objectName(), QStringLiteral("cxStyle1"));
  EXPECT_EQ(r.Styles(22)->objectName(), QStringLiteral("cxStyle23"));
  ASSERT_EQ(r.StyleSheetCount(), 2);
  EXPECT_EQ(r.StyleSheets(0)->objectName(), QStringLiteral("Default"));
  EXPECT_EQ(r.StyleSheets(0)->Kind(), TcxStyleSheetKind::TableView);
  EXPECT_EQ(r.StyleSheets(1)->objectName(), QStringLiteral("Default2"));
  EXPECT_EQ(r.StyleSheets(1)->Kind(), TcxStyleSheetKind::BandedTableView);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.StyleSheets(i)->Caption, QStringLiteral("Windows Standard"));
    ASSERT_NE(r.StyleSheets(i)->Style(QStringLiteral("content")), nullptr);
  }
  EXPECT_EQ(r.StyleSheets(0)->Style(QStringLiteral("BandHeader")), nullptr);
  EXPECT_NE(r.StyleSheets(1)->Style(QStringLiteral("BandHeader")), nullptr);
}

TEST(DataModuleLocalizer, TheGridTextsFileBesideTheHostIsLoadedAtTheSecondLanguage) {
  const QString path = QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("traducaodevexpress.ini"));
  QFile::remove(path);
  {
    std::unique_ptr<TDataModule_Library> sem(vcl::CreateForm<TDataModule_Library>(nullptr));
    EXPECT_FALSE(sem->cxLocalizer->Active());
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      "[English]\nscxGridNoDataInfo=<No data to display>\n[Portuguese]\n"
      "scxGridNoDataInfo=<Sem dados>\n");
  f.close();
  std::unique_ptr<TDataModule_Library> com(vcl::CreateForm<TDataModule_Library>(nullptr));
  EXPECT_TRUE(com->cxLocalizer->Active());
  EXPECT_EQ(com->cxLocalizer->LanguageIndex(), 1);
  EXPECT_EQ(com->cxLocalizer->Translate(QStringLiteral("scxGridNoDataInfo"), QString()),
            QStringLiteral("<Sem dados>"));
  com.reset();
  QFile::remove(path);
}

}  // namespace
