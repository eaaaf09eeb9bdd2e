#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariant>
#include <cstring>
#include <functional>
#include <memory>

#include "hostapi/HostDialogs.h"
#include "vcl/DialogRecorder.h"

namespace {

TEST(Recorder, AnswersInOrderAndKeepsWhatWasAsked) {
  vcl::ScopedDialogRecorder rec;
  rec.answer(mrNo);
  rec.answerInput("OLHO D'AGUA");
  rec.answer(mrYes);
  EXPECT_EQ(MessageDlg("Deseja sobrescrever?", mtWarning, {mbYes, mbNo}), mrNo);
  QString value = "x";
  EXPECT_TRUE(InputQuery("Valor igual a", "", value));
  EXPECT_EQ(value, "OLHO D'AGUA");
  EXPECT_EQ(MessageBox("Exportação concluída!", ".:: Processo Concluído ::.", mtConfirmation,
                       {mbYes, mbNo}),
            mrYes);
  ASSERT_EQ(rec.asked().size(), 3u);
  EXPECT_EQ(rec.asked()[0].text, "Deseja sobrescrever?");
  EXPECT_EQ(rec.asked()[0].type, mtWarning);
  EXPECT_TRUE(rec.asked()[0].buttons.Contains(mbNo));
  EXPECT_FALSE(rec.asked()[0].buttons.Contains(mbOK));
  EXPECT_EQ(rec.asked()[1].caption, "Valor igual a");
  EXPECT_EQ(rec.asked()[2].caption, ".:: Processo Concluído ::.");
  EXPECT_EQ(rec.unanswered(), 0);
}

TEST(Recorder, AnUnansweredDialogCancelsAndIsCounted) {
  vcl::ScopedDialogRecorder rec;
  EXPECT_EQ(InputBox("Contendo", "", "padrão"), "padrão");
  EXPECT_EQ(MessageDlg("?", mtConfirmation, {mbYes, mbNo}), mrCancel);
  EXPECT_EQ(rec.unanswered(), 2);
}

TEST(Recorder, FileAndPrintDialogs) {
  const QTemporaryDir dir;  // a file of the same name elsewhere would be asked about
  vcl::ScopedDialogRecorder rec;
  rec.answerFile(dir.filePath("rel"));
  rec.answerPrintToFile(dir.filePath("ven111.pdf"));
  rec.answer(mrCancel);
  TSaveDialog save;
  save.DefaultExt = "xlsx";
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, dir.filePath("rel.xlsx"));  // no extension typed: the default is added
  TPrintDialog print;
  print.MinPage = 1;
  print.MaxPage = 3;
  ASSERT_TRUE(print.Execute());
  EXPECT_TRUE(print.PrintToFile);
  EXPECT_EQ(print.FileName, dir.filePath("ven111.pdf"));
  EXPECT_EQ(print.FileFormat, "PDF");
  EXPECT_EQ(rec.asked()[1].defaultFileFormat, "PDF");
  EXPECT_EQ(rec.asked()[1].maxPage, 3);
  EXPECT_FALSE(print.Execute());
}

// A chosen file that exists is replaced only when the user says so; "Não" opens the dialog
// again. The export that follows the dialog does not ask a second time, unless the file changed.
TEST(Recorder, SaveDialogAsksBeforeReplacingAFile) {
  const QTemporaryDir dir;
  const QString existing = dir.filePath("Report.pdf");
  QFile file(existing);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("antigo");
  file.close();
  const QString question =
      QStringLiteral("O arquivo \"Report.pdf\" já existe.\nDeseja substituí-lo?");
  vcl::ScopedDialogRecorder rec;
  rec.answerFile(dir.filePath("Report"));
  rec.answer(mrNo);
  rec.answerFile(existing);
  rec.answer(mrYes);
  TSaveDialog save;
  save.DefaultExt = "pdf";
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, existing);
  ASSERT_EQ(rec.asked().size(), 4u);
  EXPECT_EQ(rec.asked()[1].text, question);
  EXPECT_EQ(rec.asked()[1].type, mtConfirmation);
  EXPECT_EQ(rec.asked()[2].kind, vcl::DialogRequest::SaveFile);
  EXPECT_EQ(rec.asked()[2].value, existing) << "opened again on the name refused";
  EXPECT_TRUE(vcl::confirmReplace(existing)) << "agreed in the dialog";
  EXPECT_EQ(rec.asked().size(), 4u);
  rec.answer(mrNo);
  EXPECT_FALSE(vcl::confirmReplace(existing)) << "one agreement, one write";
  EXPECT_EQ(rec.last().text, question);

  // "Não", then the dialog cancelled: nothing chosen.
  rec.clear();
  rec.answerFile(existing);
  rec.answer(mrNo);
  save.FileName.clear();
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(rec.asked().size(), 3u);
  EXPECT_TRUE(save.FileName.isEmpty());
  EXPECT_TRUE(vcl::confirmReplace(dir.filePath("novo.pdf"))) << "no file, no question";
}

// What a host does: publish its C table on the QApplication.
struct FakeHost {
  static void ask(void* context, const NvDialogRequest* r, NvDialogAnswer* a) {
    auto* self = static_cast<FakeHost*>(context);
    self->texts << QString::fromUtf8(r->text);
    self->kinds << r->kind;
    if (r->kind == 4) self->pageRanges << bool(r->allowPageRange);
    a->result = r->kind == 1 ? mrOk : mrYes;
    std::strcpy(a->value, "do host");
  }
  QStringList texts;
  QList<int> kinds;
  QList<bool> pageRanges;
  NvHostDialogs table{NV_HOST_DIALOGS_VERSION, this, &FakeHost::ask};
};

TEST(HostDialogs, WithoutAnOverrideTheHostTableAnswers) {
  FakeHost host;
  qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant::fromValue(quintptr(&host.table)));
  EXPECT_EQ(MessageDlg("Confirma?", mtConfirmation, {mbYes, mbNo}), mrYes);
  EXPECT_EQ(InputBox("Valor Inicial", "", ""), "do host");
  {
    vcl::ScopedDialogRecorder rec;  // a library's own override comes first
    rec.answer(mrNo);
    EXPECT_EQ(MessageDlg("Local?", mtConfirmation, {mbYes, mbNo}), mrNo);
  }
  // A print that takes no range says so to the host's dialog.
  for (const bool ranges : {false, true}) {
    TPrintDialog print;
    print.AllowPageRange = ranges;
    print.Execute();
  }
  qApp->setProperty(NV_HOST_DIALOGS_PROPERTY, QVariant());
  EXPECT_EQ(host.texts, (QStringList{"Confirma?", "", "", ""}));
  EXPECT_EQ(host.kinds, (QList<int>{0, 1, 4, 4}));
  EXPECT_EQ(host.pageRanges, (QList<bool>{false, true}));
}

}  // namespace

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Accepts whatever modal dialog opens next, as a user pressing its default button would.
void acceptNextDialog(const QString& buttonText = {}) {
  QTimer::singleShot(0, [buttonText] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      for (QAbstractButton* b : box->buttons())
        if (b->text() == buttonText) b->click();
    } else if (auto* dlg = qobject_cast<QDialog*>(w)) {
      dlg->accept();
    }
  });
}

TEST(BuiltInDialogs, MessageButtonsAndPrintToFileByDefault) {
  vcl::DialogRequest msg;
  msg.text = "Deseja sobrescrever?";
  msg.buttons = {mbYes, mbNo};
  acceptNextDialog(vcl::buttonText(mbNo));
  EXPECT_EQ(vcl::builtInDialogs().ask(msg).result, mrNo);

  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  const QTemporaryDir dir;  // a file that is not there yet: nothing to ask
  vcl::DialogRequest print;
  print.kind = vcl::DialogRequest::Print;
  print.value = dir.filePath("ven111.pdf");
  print.maxPage = 3;
  acceptNextDialog();
  const vcl::DialogAnswer a = vcl::builtInDialogs().ask(print);
  EXPECT_EQ(a.result, mrOk);
  EXPECT_TRUE(a.printToFile);  // no printer: to a file
  EXPECT_EQ(a.value, dir.filePath("ven111.pdf"));
  EXPECT_EQ(a.fileFormat, "PDF");
  EXPECT_TRUE(a.allPages);
}

}  // namespace

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Runs `step` on each modal dialog as it opens, until `step` returns false. The next look is
// posted before the step runs: a step may open a dialog of its own and wait in its loop.
// Only the pending looks hold it, so nothing is left once they stop.
void onEachDialog(std::function<bool(QWidget*)> step) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [self = std::weak_ptr(poll), step] {
    const auto poll = self.lock();
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) {
      QTimer::singleShot(10, [poll] { (*poll)(); });
      return;
    }
    auto more = std::make_shared<bool>(true);
    QTimer::singleShot(10, [poll, more] {
      if (*more) (*poll)();
    });
    *more = step(w);
  };
  QTimer::singleShot(10, [poll] { (*poll)(); });
}

TEST(BuiltInDialogs, PrintDialogSaysWhyNothingPrintsBrowsesAndMakesTheFolder) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
  const QTemporaryDir dir;
  const QString folder = dir.filePath("nova");
  QStringList seen;
  QString browsed;
  int stage = 0;
  onEachDialog([&](QWidget* w) {
    seen << w->objectName();
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->text();
      box->buttons().constFirst()->click();
      return true;
    }
    if (auto* files = qobject_cast<QFileDialog*>(w)) {
      // Typed in the name box, as a person does: selectFile leaves that box alone once the
      // dialog's window is active and the box has the focus.
      files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText("relatorio");  // no .pdf: added
      QMetaObject::invokeMethod(files, "accept");
      return true;
    }
    auto* toFile = w->findChild<QCheckBox*>("chkPrintToFile");
    auto* file = w->findChild<QLineEdit*>("edtFileName");
    switch (stage++) {
      case 0:  // nothing to print on: OK is refused with the reason
        toFile->setChecked(false);
        static_cast<QDialog*>(w)->accept();
        return true;
      case 1:  // the folder of the file named, not of a file an earlier test printed to
        toFile->setChecked(true);
        file->setText(dir.filePath("ven111.pdf"));
        w->findChild<QToolButton*>("B_Procurar")->click();
        return true;
      default:  // back to the default file, in a folder that does not exist yet
        browsed = file->text();
        file->setText(folder + "/ven111.pdf");
        static_cast<QDialog*>(w)->accept();
        return false;
    }
  });
  vcl::DialogRequest print;
  print.kind = vcl::DialogRequest::Print;
  print.value = dir.filePath("ven111.pdf");
  const vcl::DialogAnswer a = vcl::builtInDialogs().ask(print);
  EXPECT_EQ(a.result, mrOk);
  EXPECT_TRUE(a.printToFile);
  EXPECT_EQ(browsed, dir.filePath("relatorio.pdf"));
  EXPECT_EQ(a.value, folder + "/ven111.pdf");
  EXPECT_TRUE(QFileInfo(folder).isDir());  // the file's folder is made on OK
  ASSERT_GE(seen.size(), 3);
  EXPECT_EQ(seen[1], "MessageDlg");
  EXPECT_TRUE(seen[2].startsWith("Nenhuma impressora instalada")) << seen[2].toStdString();
}

// A file printed before is replaced only when the user says so: "Não" leaves the dialog open
// for another name, "Sim" prints over it; a folder is no file to print to.
TEST(BuiltInDialogs, PrintDialogAsksBeforeReplacingAFile) {
  const QTemporaryDir dir;
  const QString printed = dir.filePath("Report.pdf");
  QFile(printed).open(QIODevice::WriteOnly);
  QStringList asked;
  int stage = 0;
  onEachDialog([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      asked << box->text();
      const bool question = box->text().contains("já existe");
      const int want = !question ? mrOk : asked.size() == 2 ? mrNo : mrYes;
      for (QAbstractButton* b : box->buttons())
        if (b->property(vcl::kModalResultProperty).toInt() == want) b->click();
      return want != mrYes;  // the last answer
    }
    w->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
    auto* file = w->findChild<QLineEdit*>("edtFileName");
    switch (stage++) {
      case 0:  // a folder: said so, the dialog stays
        file->setText(dir.path());
        static_cast<QDialog*>(w)->accept();
        return true;
      case 1:  // the file printed before: "Não"
        file->setText(printed);
        static_cast<QDialog*>(w)->accept();
        return true;
      default:  // still open: "Sim" this time
        static_cast<QDialog*>(w)->accept();
        return true;
    }
  });
  vcl::DialogRequest print;
  print.kind = vcl::DialogRequest::Print;
  print.value = printed;
  const vcl::DialogAnswer a = vcl::builtInDialogs().ask(print);
  EXPECT_EQ(a.result, mrOk);
  EXPECT_EQ(a.value, printed);
  ASSERT_EQ(asked.size(), 3) << asked.join(" | ").toStdString();
  EXPECT_TRUE(asked[0].endsWith("é uma pasta: informe o nome do arquivo."))
      << asked[0].toStdString();
  const QString question =
      QStringLiteral("O arquivo \"%1\" já existe.\nDeseja substituí-lo?").arg("Report.pdf");
  EXPECT_EQ(asked[1], question);
  EXPECT_EQ(asked[2], question);
  EXPECT_EQ(stage, 3);
}

// The printer file's name chooses its format when the format is offered; a name of a format
// that is not ("x.prn" where only PDF is written) is said so, and the dialog stays open.
TEST(BuiltInDialogs, PrintDialogTakesTheFormatFromTheFileName) {
  const QTemporaryDir dir;
  const struct {
    QStringList offered;
    const char* name;
    const char* format;  // chosen; nullptr: refused
  } cases[] = {
      {{"PDF", "ESC/P"}, "fretes.prn", "ESC/P"}, {{"PDF", "ESC/P"}, "fretes.PDF", "PDF"},
      {{"PDF", "RAF"}, "listagem.raf", "RAF"},   {{"PDF"}, "fretes.txt", "PDF"},
      {{"PDF"}, "fretes.prn", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList told;
    onEachDialog([&](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        told << box->text();
        box->accept();
        return true;
      }
      auto* print = static_cast<QDialog*>(w);
      if (!told.isEmpty()) {  // refused: the dialog is still open
        print->reject();
        return false;
      }
      print->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
      print->findChild<QLineEdit*>("edtFileName")->setText(dir.filePath(c.name));
      print->accept();
      return c.format == nullptr;
    });
    vcl::DialogRequest request;
    request.kind = vcl::DialogRequest::Print;
    request.fileFormats = c.offered;
    const vcl::DialogAnswer a = vcl::builtInDialogs().ask(request);
    if (c.format) {
      EXPECT_EQ(a.result, mrOk);
      EXPECT_EQ(a.fileFormat, c.format);
      EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
    } else {
      EXPECT_EQ(a.result, mrCancel);
      ASSERT_EQ(told.size(), 1);
      EXPECT_EQ(told[0],
                "O nome \"fretes.prn\" é de um arquivo ESC/P, mas o formato escolhido é PDF: mude "
                "a extensão do nome ou o formato.");
    }
  }
}

// A name typed without an extension gets the chosen format's (a device keeps its own name); the
// next print proposes the folder and name printed to last, with the extension the caller asks.
TEST(BuiltInDialogs, PrintDialogCompletesTheNameAndProposesTheLastOne) {
  const QTemporaryDir dir;
  const struct {
    const char* requested;
    QStringList formats;
    QString typed;     // empty: the proposal is accepted
    QString proposed;  // empty: whatever an earlier print left
    QString printed;
  } cases[] = {
      {"/tmp/Report.pdf", {}, dir.filePath("equipes"), {}, dir.filePath("equipes.pdf")},
      {"/tmp/Report.pdf", {}, {}, dir.filePath("equipes.pdf"), dir.filePath("equipes.pdf")},
      {"/tmp/ctrc.prn",
       {"ESC/P", "PDF"},
       {},
       dir.filePath("equipes.prn"),
       dir.filePath("equipes.prn")},
      {"/tmp/Report.pdf", {}, "/dev/null", dir.filePath("equipes.pdf"), "/dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proposed.toStdString());
    QString shown;
    onEachDialog([&](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        ADD_FAILURE() << box->text().toStdString();
        box->accept();
        return true;
      }
      auto* file = w->findChild<QLineEdit*>("edtFileName");
      shown = QDir::fromNativeSeparators(file->text());
      w->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
      if (!c.typed.isEmpty()) file->setText(c.typed);
      static_cast<QDialog*>(w)->accept();
      return false;
    });
    vcl::DialogRequest print;
    print.kind = vcl::DialogRequest::Print;
    print.value = c.requested;
    print.fileFormats = c.formats;
    if (!c.formats.isEmpty()) print.defaultFileFormat = c.formats.first();
    const vcl::DialogAnswer a = vcl::builtInDialogs().ask(print);
    if (!c.proposed.isEmpty()) {
      EXPECT_EQ(shown, c.proposed);
    }
    EXPECT_EQ(a.result, mrOk);
    EXPECT_EQ(a.value, c.printed);
  }
}

}  // namespace

// The file dialog opens in the proposed file's folder, or the nearest one that exists, with the
// file's name alone in its box: what "Salvar" then writes is the file in the folder shown.
TEST(BuiltInDialogs, FileDialogOpensInTheProposedFilesFolder) {
  const QTemporaryDir dir;
  const struct {
    QString proposed;
    QString folder;
  } cases[] = {
      {dir.filePath("Report.pdf"), dir.path()},
      {dir.filePath("Documents/ainda/nao/Report.pdf"), dir.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proposed.toStdString());
    QString shown, typed;
    onEachDialog([&](QWidget* w) {
      auto* files = qobject_cast<QFileDialog*>(w);
      if (!files) return true;
      shown = files->directory().absolutePath();
      typed = files->findChild<QLineEdit*>("fileNameEdit")->text();
      QMetaObject::invokeMethod(files, "accept");
      return false;
    });
    vcl::DialogRequest save;
    save.kind = vcl::DialogRequest::SaveFile;
    save.value = c.proposed;
    const vcl::DialogAnswer a = vcl::builtInDialogs().ask(save);
    EXPECT_EQ(shown, c.folder);
    EXPECT_EQ(typed, "Report.pdf");
    EXPECT_EQ(a.result, mrOk);
    EXPECT_EQ(a.value, QDir(c.folder).filePath("Report.pdf"));
  }
}

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>

namespace {

// Pages the report lacks are refused in the dialog, which stays open: a later page before an
// earlier one, a box left empty; the boxes take no page past the last. A print that takes no
// range prints all pages.
TEST(BuiltInDialogs, PrintDialogRefusesPagesThatAreNotThere) {
  const QTemporaryDir dir;
  QStringList told;
  int stage = 0, highest = 0;
  onEachDialog([&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      told << box->text();
      box->buttons().constFirst()->click();
      return true;
    }
    w->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
    w->findChild<QLineEdit*>("edtFileName")->setText(dir.filePath("ven111.pdf"));
    w->findChild<QRadioButton*>("rbPages")->setChecked(true);
    auto* from = w->findChild<QSpinBox*>("edtFrom");
    auto* to = w->findChild<QSpinBox*>("edtTo");
    switch (stage++) {
      case 0:
        to->setValue(9);
        highest = to->value();
        from->setValue(5);
        to->setValue(2);
        break;
      case 1:
        to->setValue(3);
        from->findChild<QLineEdit*>()->clear();
        break;
      default:
        from->setValue(2);
        break;
    }
    static_cast<QDialog*>(w)->accept();
    return stage < 3;
  });
  vcl::DialogRequest print;
  print.kind = vcl::DialogRequest::Print;
  print.minPage = 1;
  print.maxPage = 5;
  const vcl::DialogAnswer a = vcl::builtInDialogs().ask(print);
  EXPECT_EQ(highest, 5);
  EXPECT_EQ(told, QStringList({"A página inicial (5) é maior que a final (2): informe as páginas "
                               "em ordem.",
                               "Informe as páginas a imprimir, de 1 a 5."}));
  EXPECT_EQ(a.result, mrOk);
  EXPECT_FALSE(a.allPages);
  EXPECT_EQ(a.fromPage, 2);
  EXPECT_EQ(a.toPage, 3);

  onEachDialog([&](QWidget* w) {
    auto* pages = w->findChild<QRadioButton*>("rbPages");
    EXPECT_FALSE(pages->isEnabled());
    pages->setChecked(true);
    w->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
    static_cast<QDialog*>(w)->accept();
    return false;
  });
  print.allowPageRange = false;
  print.value = dir.filePath("fretes.pdf");
  const vcl::DialogAnswer all = vcl::builtInDialogs().ask(print);
  EXPECT_EQ(all.result, mrOk);
  EXPECT_TRUE(all.allPages);
}

// The name proposed keeps the format it was printed in: a ".prn" printed as ESC/P comes back
// as ESC/P, and OK prints it without a word about the extension; a print that writes no ESC/P
// proposes the name with its own format's extension.
TEST(BuiltInDialogs, PrintDialogProposesTheLastNameWithItsFormat) {
  const QTemporaryDir dir;
  QStringList shown, told;
  const struct {
    QString typed;  // empty: the proposal is accepted
    QStringList formats;
    const char* printed;
  } cases[] = {{dir.filePath("ctrc.prn"), {"PDF", "ESC/P"}, "ESC/P"},
               {{}, {"PDF", "ESC/P"}, "ESC/P"},
               {{}, {"PDF"}, "PDF"}};
  for (const auto& c : cases) {
    const QString& typed = c.typed;
    onEachDialog([&](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        told << box->text();
        box->buttons().constFirst()->click();
        return true;
      }
      if (!told.isEmpty()) {  // refused: the dialog is still open
        static_cast<QDialog*>(w)->reject();
        return false;
      }
      auto* file = w->findChild<QLineEdit*>("edtFileName");
      shown << QDir::fromNativeSeparators(file->text()) + " " +
                   w->findChild<QComboBox*>("cmbFileFormat")->currentText();
      w->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
      if (!typed.isEmpty()) file->setText(typed);
      static_cast<QDialog*>(w)->accept();
      return false;
    });
    vcl::DialogRequest print;  // as the freight bills ask: no name, PDF first
    print.kind = vcl::DialogRequest::Print;
    print.fileFormats = c.formats;
    const vcl::DialogAnswer a = vcl::builtInDialogs().ask(print);
    EXPECT_EQ(a.result, mrOk);
    EXPECT_EQ(a.fileFormat, c.printed);
  }
  EXPECT_TRUE(told.isEmpty()) << told.join(" | ").toStdString();
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[1], dir.filePath("ctrc.prn") + " ESC/P");
  EXPECT_EQ(shown[2], dir.filePath("ctrc.pdf") + " PDF");
}

// Every label and choice of the print dialog has its Alt letter, each its own, and the letter
// takes the focus to the control the label names.
TEST(BuiltInDialogs, PrintDialogLabelsHaveTheirAltLetters) {
  QStringList keys, missing;
  QString focused;
  onEachDialog([&](QWidget* w) {
    w->findChild<QCheckBox*>("chkPrintToFile")->setChecked(true);
    for (QWidget* c : w->findChildren<QWidget*>()) {
      QString text;
      if (auto* l = qobject_cast<QLabel*>(c))
        text = l->text();
      else if (qobject_cast<QRadioButton*>(c) || qobject_cast<QCheckBox*>(c))
        text = static_cast<QAbstractButton*>(c)->text();
      else
        continue;
      const QKeySequence key = QKeySequence::mnemonic(text);
      if (key.isEmpty() || (qobject_cast<QLabel*>(c) && !static_cast<QLabel*>(c)->buddy()))
        missing << text;
      else
        keys << key.toString();
    }
    w->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), w) << "Alt letters reach the active window only";
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_R, Qt::AltModifier, "r");
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w, &alt);
    if (QWidget* f = QApplication::focusWidget()) focused = f->objectName();
    static_cast<QDialog*>(w)->reject();
    return false;
  });
  vcl::DialogRequest print;
  print.kind = vcl::DialogRequest::Print;
  print.maxPage = 2;
  vcl::builtInDialogs().ask(print);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(" | ").toStdString();
  EXPECT_GE(keys.size(), 8);
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
      << keys.join(" ").toStdString();
  EXPECT_EQ(focused, "edtFileName");
}

}  // namespace
