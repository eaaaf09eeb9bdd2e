// Export operations of the report base form: spreadsheet and PDF files.
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

#include "core/C_Print_Form5.h"
#include "core/U_RelatorioExportar.h"
#include "db/TQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"
#include "xlsx/Workbook.h"

namespace {

const QString kSucesso = QStringLiteral("Relatório exportado com sucesso");

// Text fields stay text, so leading zeros survive; numbers and dates keep their kind.
void escreveCampo(xlsx::Worksheet& planilha, int linha, int coluna, const TField& campo) {
  if (campo.IsNull()) return;
  switch (campo.DataType()) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
      planilha.writeNumber(linha, coluna, campo.AsFloat());
      break;
    case ftDate:
    case ftDateTime:
      planilha.writeDateTime(linha, coluna, campo.AsDateTime());
      break;
    default:
      planilha.writeText(linha, coluna, campo.DisplayText());
  }
}

// The spreadsheet program's way: what reads as a number or a date under the current formats
// becomes one, whatever the field's type ("00123" is 123); the rest stays text. A date-time
// field whose text carries a time keeps its value rather than turning into text.
void escreveComoLido(xlsx::Worksheet& planilha, int linha, int coluna, const TField& campo) {
  if (campo.IsNull()) return;
  const QString texto = campo.AsString();
  double numero = 0;
  TDateTime data;
  if (TryStrToFloat(texto, numero))
    planilha.writeNumber(linha, coluna, numero);
  else if (TryStrToDate(texto, data))
    planilha.writeDateTime(linha, coluna, data);
  else if (campo.DataType() == ftDate || campo.DataType() == ftDateTime)
    planilha.writeDateTime(linha, coluna, campo.AsDateTime());
  else
    planilha.writeText(linha, coluna, texto);
}

}  // namespace

bool ConfirmaSobrescrever(const QString& caminho) {
  // The export's own question, and not again for a file just agreed to in the save dialog.
  return vcl::confirmReplace(caminho,
                             QStringLiteral("O Arquivo informado já existe. \r\nDeseja "
                                            "sobrescrever o arquivo existente?"),
                             mtWarning);
}

void TF_Print_Form5::exportar_excel(TQuery* Q_Registro, const QString& caminho,
                                    int NumeroTotalColunas) {
  if (!ConfirmaSobrescrever(caminho)) return;
  OleObject excel = CreateOleObject(QStringLiteral("Excel.Application"));
  // A new instance has no workbook; should one be open, ours is still the one added here.
  xlsx::Workbook& pasta = excel.WorkbooksAdd(-4167);
  xlsx::Worksheet& planilha = pasta.sheet(0);
  const int colunas = NumeroTotalColunas == 0
                          ? Q_Registro->FieldCount()
                          : std::min(NumeroTotalColunas, Q_Registro->FieldCount());
  TCursorGuard cursor(crSQLWait);
  Q_Registro->First();
  for (int r = 1; !Q_Registro->Eof(); ++r, Q_Registro->Next()) {
    for (int c = 1; c <= colunas; ++c) {
      const TField& campo = Q_Registro->Fields()[c - 1];
      const int col = c - 1;
      if (r == 1) {
        const QString titulo = campo.DisplayName();
        if (planilha.columnWidth(col) < titulo.size())
          planilha.setColumnWidth(col, titulo.size() + 3);
        planilha.writeText(0, col, titulo);
      }
      const QString texto = campo.AsString();
      if (!campo.IsNull() && planilha.columnWidth(col) < texto.size())
        planilha.setColumnWidth(col, texto.size() + 5);
      escreveComoLido(planilha, r, col, campo);
    }
  }
  excel.SaveAs(1, caminho);
  excel.Quit();
  MessageDlg(kSucesso, mtInformation, {mbOK});
}

void TF_Print_Form5::exportar_excel2(TQuery* Q_Registro, const QString& caminho) {
  // An existing file is never replaced without asking.
  if (!ConfirmaSobrescrever(caminho)) return;
  try {
    xlsx::Workbook& pasta = XLS();
    // One sheet per file: a fresh workbook rather than an empty sheet more at every export.
    pasta.clear();
    pasta.setFileName(caminho);
    xlsx::Worksheet& planilha = pasta.sheet(0);
    planilha.setName(QStringLiteral("Relatório"));
    for (int c = 0; c < Q_Registro->FieldCount(); ++c) {
      planilha.writeText(0, c, Q_Registro->Fields()[c].DisplayName());
      planilha.addColumn(c);
    }
    Q_Registro->First();
    for (int linha = 1; !Q_Registro->Eof(); ++linha, Q_Registro->Next())
      for (int c = 0; c < Q_Registro->FieldCount(); ++c)
        escreveCampo(planilha, linha, c, Q_Registro->Fields()[c]);
    pasta.save(caminho);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& e) {
    // The real cause goes with the message, so the user knows what to mend.
    QString causa;
    if (const auto* ex = dynamic_cast<const Exception*>(&e)) causa = ex->Message;
    MessageDlg(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                              "programa: Office ou OpenOffice.") +
                   (causa.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + causa),
               mtInformation, {mbOK});
    return;
  }
  if (MessageBox(QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                 QStringLiteral(".:: Processo Concluído ::."), mtConfirmation,
                 {mbYes, mbNo}) == mrYes)
    AbrePlanilha(caminho);
}

void TF_Print_Form5::exportar_pdf(TppReport* ppRelatorio, const QString& caminho) {
  if (!ConfirmaSobrescrever(caminho)) return;
  ppRelatorio->setDeviceType(report::DeviceType::PdfFile);
  ppRelatorio->setOutputFileName(caminho);
  ppRelatorio->setShowPrintDialog(false);
  ppRelatorio->print();
  MessageDlg(kSucesso, mtInformation, {mbOK});
}

void TF_Print_Form5::exportar_relatorio(TQuery* Q_Registro, TppReport* ppRelatorio,
                                        int NumeroTotalColunas) {
  TF_RelatorioExportar* dialogo = nullptr;
  Application->CreateForm(dialogo);
  F_RelatorioExportar = dialogo;
  const auto libera = qScopeGuard([dialogo] { dialogo->Release(); });
  dialogo->Q_Registro = Q_Registro;
  dialogo->ppRelatorio = ppRelatorio;
  dialogo->NumeroTotalColunas = NumeroTotalColunas;
  dialogo->ShowModal();
}

void TF_Print_Form5::AbrePlanilha(const QString& arquivo) {
  try {
    AbreExcel(arquivo);
    return;
  } catch (const Exception&) {
  }
  try {
    AbreOpenOffice(arquivo);
    return;
  } catch (const Exception& e) {
    MessageBox(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                              "Verifique se algum destes softwares estão instalado!\r\n\r\n") +
                   e.Message,
               QStringLiteral(".:: Advertência ::."), mtWarning, {mbOK});
  }
}

void TF_Print_Form5::AbreExcel(const QString& arquivo) {
  try {
    ExcelApp = GetActiveOleObject(QStringLiteral("Excel.Application"));
  } catch (const Exception&) {
    ExcelApp = CreateOleObject(QStringLiteral("Excel.Application"));
  }
  ExcelApp.WorkbooksOpen(arquivo);
  ExcelApp.SetVisible(true);
}

void TF_Print_Form5::AbreOpenOffice(const QString& arquivo) {
  try {
    OpenOffice = GetActiveOleObject(QStringLiteral("com.sun.star.ServiceManager"));
  } catch (const Exception&) {
    OpenOffice = CreateOleObject(QStringLiteral("com.sun.star.ServiceManager"));
  }
  try {
    OpenDesktop = GetActiveOleObject(QStringLiteral("com.sun.star.frame.Desktop"));
  } catch (const Exception&) {
    OpenDesktop = OpenOffice.createInstance(QStringLiteral("com.sun.star.frame.Desktop"));
  }
  DocOpenOffice =
      OpenDesktop.LoadComponentFromURL(automation::fileUrl(arquivo), QStringLiteral("_blank"), 0);
}
