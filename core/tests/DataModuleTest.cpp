/*
 * Tests the library data module: its own login with role, language and company, where the role
 * password is read from, and the components, styles, images and grid texts it offers to forms. The
 * fixture makes a new module on an in-memory database for each test, and the login happens when
 * conectaSozinho opens a first query. Settings come through environment variables and a file
 * beside the program, so the tests set them before the step that reads them and remove them
 * afterwards.
 */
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
    // The login needs both variables to agree: the wrong-password test changes just the first one,
    // and the login then fails.
    setenv("NORVEX_ZELTA_USER_PASSWORD", kSenha, 1);
    setenv("ZDB_ZELTA_USER_PASSWORD", kSenha, 1);
    dm.reset(vcl::CreateForm<TDataModule_Library>(nullptr));
    // The connector is set before anything is opened, so the first query already goes to the
    // in-memory database.
    dm->Database1->SetConnector(testsupport::memoryConnector());
  }
  void TearDown() override {
    // The module goes away before the variables it logs in with are removed.
    dm.reset();
    unsetenv("NORVEX_ZELTA_USER_PASSWORD");
    unsetenv("ZDB_ZELTA_USER_PASSWORD");
  }
  // The query exists to force the login: it names the database by its alias, and opening it makes
  // Database1 connect. The returned reference belongs to Database1, so it must not be used after
  // Close or after the module is reset.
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
  // Covers a plain number, a text that is no number, no parameter at all and a decimal comma: x
  // and the empty text fall back to company 1, and 2,0 is read as 2.
  const Caso casos[] = {{"DEFAULT COMPANY=3\r\n", 3},
                        {"DEFAULT COMPANY=x\r\n", 1},
                        {"", 1},
                        {"DEFAULT COMPANY=2,0\r\n", 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.params);
    // Closing makes the next query log in again, so each case is read with its own parameters and
    // a new connection.
    dm->Database1->Close();
    zdb::Connection& conn = conectaSozinho(QString::fromLatin1(c.params));
    EXPECT_EQ(conn.company().toInt(), c.empresa);
    EXPECT_TRUE(conn.roleEnabled(QStringLiteral("ZELTA_USER")));
    const QStringList log = conn.statementLog();
    // Asserted rather than expected, because the lines below index the first three entries.
    ASSERT_GE(log.size(), 3);
    // Compares only the start of the statement, as the rest would carry the password; the whole
    // log is searched for it below.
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
    // Both texts of the error are checked, since either could repeat the statement that failed.
    EXPECT_FALSE(e.Message.contains(QLatin1String("ERRADA")));
    EXPECT_FALSE(e.TechnicalDetail.contains(QLatin1String("ERRADA")));
  }
  // With the variable gone the password has to come from the file, and the path given names a file
  // that does not exist. The database is closed so that the next call must log in again.
  unsetenv("NORVEX_ZELTA_USER_PASSWORD");
  setenv("NORVEX_ZELTA_USER_PASSWORD_FILE", "/nonexistent/senha", 1);
  dm->Database1->Close();
  EXPECT_THROW(conectaSozinho(QString()), Exception);
  unsetenv("NORVEX_ZELTA_USER_PASSWORD_FILE");
}

TEST(RolePasswordFile, AFileReadableByOthersIsRefused) {
  // The variable is cleared so that the password is read from the file.
  unsetenv("NORVEX_ZELTA_USER_PASSWORD");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("senha"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file ends with a line break, yet the expected password has none, so the reader has to
  // strip it.
  f.write("SEGREDO\n");
  f.close();
  setenv("NORVEX_ZELTA_USER_PASSWORD_FILE", path.toLocal8Bit().constData(), 1);
  // The same file is read twice and only its permissions change, so the refusal can come from
  // nothing but the read right given to others.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(SenhaPapelZeltaUser(), QStringLiteral("SEGREDO"));
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  EXPECT_THROW(SenhaPapelZeltaUser(), Exception);
  unsetenv("NORVEX_ZELTA_USER_PASSWORD_FILE");
}

TEST_F(DataModule, SetEmpresaMakesTheCompanyCurrent) {
  zdb::Connection& conn = conectaSozinho(QString());
  // Without parameters the login leaves company 1 current, so reading 7 shows that the call
  // reached the connection.
  dm->SetEmpresa(7);
  EXPECT_EQ(conn.company().toInt(), 7);
}

// What the forms that share the module reach by name: its components, and the grid style
// sheets with the parts a grid view paints.
TEST_F(DataModule, FormsFindItsComponentsAndStyleSheetsByName) {
  const struct {
    const char* nome;
    QObject* componente;
  } componentes[] = {{"siLangDispatcher_Main", dm->siLangDispatcher_Main},
                     {"Database1", dm->Database1},
                     {"imageListVeiculos", dm->imageListVeiculos},
                     {"ImageListCheckListVeiculos", dm->ImageListCheckListVeiculos},
                     {"ImageListPneus", dm->ImageListPneus},
                     {"cxLocalizer", dm->cxLocalizer},
                     {"Main_StyleRepository", dm->Main_StyleRepository}};
  // Compares pointers, so a different component carrying the same name would fail.
  for (const auto& c : componentes)
    EXPECT_EQ(FindComponent<QObject>(dm.get(), QString::fromLatin1(c.nome)), c.componente)
        << c.nome;

  // The two sheets differ in kind: just the banded one is expected to have a BandHeader style, and
  // that style must be bold.
  const struct {
    const char* nome;
    TcxStyleSheetKind tipo;
    bool bandas;
  } folhas[] = {{"Default", TcxStyleSheetKind::TableView, false},
                {"Default2", TcxStyleSheetKind::BandedTableView, true}};
  for (const auto& f : folhas) {
    SCOPED_TRACE(f.nome);
    const TcxGridStyleSheet* folha =
        dm->Main_StyleRepository->FindStyleSheet(QString::fromLatin1(f.nome));
    // Stops here when the sheet is not found, since the following checks use the pointer.
    ASSERT_NE(folha, nullptr);
    EXPECT_EQ(folha->Kind(), f.tipo);
    EXPECT_EQ(folha->Caption, QStringLiteral("Windows Standard"));
    for (const char* parte : {"Content", "ContentOdd", "Header", "Footer", "Selection"})
      ASSERT_NE(folha->Style(QString::fromLatin1(parte)), nullptr) << parte;
    // The selected row and every other row stand out from the plain rows.
    EXPECT_NE(folha->Style(QStringLiteral("Selection"))->Color,
              folha->Style(QStringLiteral("Content"))->Color);
    EXPECT_NE(folha->Style(QStringLiteral("ContentOdd"))->Color,
              folha->Style(QStringLiteral("Content"))->Color);
    const TcxStyle* banda = folha->Style(QStringLiteral("BandHeader"));
    EXPECT_EQ(banda != nullptr, f.bandas);
    if (banda) {
      EXPECT_TRUE(banda->Font.bold());
    }
  }
}

// A picture put in one of the module's lists comes back at that list's size.
TEST_F(DataModule, PicturesAreScaledToTheirList) {
  for (TImageList* l :
       {dm->imageListVeiculos, dm->ImageListCheckListVeiculos, dm->ImageListPneus}) {
    QPixmap foto(10, 10);
    foto.fill(Qt::black);
    // The image is read back through the index Add returned, so pictures already in the list do
    // not matter.
    const int i = l->Add(foto);
    EXPECT_EQ(l->Image(i).size(), QSize(l->Width(), l->Height())) << l->objectName().toStdString();
  }
}

TEST(DataModuleLocalizer, TheGridTextsFileBesideTheHostIsLoadedAtTheSecondLanguage) {
  const QString path = QDir(QCoreApplication::applicationDirPath())
                           .filePath(QStringLiteral("traducaodevexpress.ini"));
  // A file left by an earlier run would make the first half fail, so it is removed before the
  // first module is created.
  QFile::remove(path);
  {
    // The inner block destroys this module before the file is written; a new one is then created
    // to pick the file up.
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
  // The index counts from 0, so 1 is the second section, Portuguese, and the translation below
  // must come from there and not from English.
  EXPECT_EQ(com->cxLocalizer->LanguageIndex(), 1);
  EXPECT_EQ(com->cxLocalizer->Translate(QStringLiteral("scxGridNoDataInfo"), QString()),
            QStringLiteral("<Sem dados>"));
  // The module is released first, then the file is removed so that modules created later start
  // without it.
  com.reset();
  QFile::remove(path);
}

}  // namespace
