#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace xlsx {
class Workbook;
}

// An automation object made from a ProgID. Here the spreadsheet program and the office suite
// stand in for the installed office suite (LibreOffice): without one, creating them fails with
// "not installed"; with one, saved workbooks are written as .xlsx and documents are opened
// with the suite.
class OleObject {
 public:
  OleObject() = default;
  bool IsEmpty() const { return !m_impl; }
  QString ProgId() const;

  // "Excel.Application".
  int WorkbooksCount() const;
  // A new workbook of a single worksheet (template -4167).
  xlsx::Workbook& WorkbooksAdd(int templateValue = -4167);
  xlsx::Workbook& Workbooks(int index);  // from 1
  void SaveAs(int workbook, const QString& fileName);
  void WorkbooksOpen(const QString& fileName);
  bool Visible() const;
  void SetVisible(bool visible);
  void Quit();

  // "com.sun.star.ServiceManager": the desktop.
  OleObject createInstance(const QString& serviceName) const;
  // "com.sun.star.frame.Desktop": opens the document of a file URL with the suite.
  OleObject LoadComponentFromURL(const QString& url, const QString& target, int searchFlags,
                                 const QStringList& properties = {}) const;
  // A loaded document: its URL.
  QString Url() const;

 private:
  struct Impl;
  explicit OleObject(std::shared_ptr<Impl> impl) : m_impl(std::move(impl)) {}
  Impl& impl() const;
  friend OleObject CreateOleObject(const QString& progId);
  friend OleObject GetActiveOleObject(const QString& progId);

  std::shared_ptr<Impl> m_impl;
};

// A new instance; raises Exception "... não está instalado" when no office suite can stand
// behind the ProgID, or for an unknown ProgID.
OleObject CreateOleObject(const QString& progId);
// The running instance; raises when none runs (the stand-in keeps none running).
OleObject GetActiveOleObject(const QString& progId);

namespace automation {
// The office suite's program: NV_OFFICE_SUITE when set (empty: none), else libreoffice or
// soffice on the PATH; empty when there is none.
QString officeSuite();
// "file:///..." of a local path, with backslashes as slashes and characters escaped.
QString fileUrl(const QString& path);
}  // namespace automation
