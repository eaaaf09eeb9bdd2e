// The file dialog: Qt's own widget, not the desktop's native one, so it is the same everywhere
// and scripts operate it as a person does; its columns readable in Portuguese.
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QTreeView>

#include <algorithm>

#include "BuiltInDialogs.h"

namespace vcl {

namespace {

// "Excel (*.xlsx)|*.xlsx|PDF (*.pdf)|*.pdf" → {"Excel (*.xlsx)", "PDF (*.pdf)"}.
QStringList qtFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << (parts[i].contains(u'(') ? parts[i]
                                    : QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]));
  return out;
}

// The details as a Brazilian clerk reads them: Qt words the size, the kind and the date in the
// system's locale and the kind in English ("Folder", "pdf File", "17 Dec 2026").
class DetailsInPortuguese final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  enum Column { Name, Size, Kind, Modified };

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == Name)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
      case Size:
        return info.isFile() ? m_locale.formattedDataSize(info.size(), 1) : QString();
      case Kind:
        if (info.isDir())
          return info.isRoot() ? QStringLiteral("Unidade") : QStringLiteral("Pasta");
        return info.suffix().isEmpty() ? QStringLiteral("Arquivo")
                                       : QStringLiteral("Arquivo %1").arg(info.suffix().toUpper());
      case Modified:
        return info.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
      default:
        return QIdentityProxyModel::data(index, role);
    }
  }

 private:
  const QLocale m_locale{QLocale::Portuguese, QLocale::Brazil};
};

// Translated, the titles and places are wider than the widths Qt gives them ("Data de
// modificação", "Computador"): the details fit their titles and texts, the name takes the
// rest, and the places list is as wide as its widest place.
void fitColumns(QFileDialog& dlg) {
  if (auto* details = dlg.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* h = details->header();
    h->setStretchLastSection(false);
    for (int c = 0; c < h->count(); ++c)
      h->setSectionResizeMode(
          c, c == DetailsInPortuguese::Name ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
  }
  if (auto* places = dlg.findChild<QListView*>(QStringLiteral("sidebar"))) {
    const QFontMetrics fm(places->font());
    int widest = 0;
    for (int i = 0; places->model() && i < places->model()->rowCount(); ++i)
      widest = std::max(widest, fm.horizontalAdvance(
                                    places->model()->index(i, 0).data(Qt::DisplayRole).toString()));
    const int icon = places->iconSize().isValid()
                         ? places->iconSize().width()
                         : places->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, places);
    places->setMinimumWidth(widest + icon + 4 * places->frameWidth() + 24);
  }
}

}  // namespace

DialogAnswer showFileDialog(QWidget* parent, const DialogRequest& r) {
  const bool save = r.kind == DialogRequest::SaveFile;
  QFileDialog dlg(parent, r.caption.isEmpty()
                              ? (save ? QStringLiteral("Salvar como") : QStringLiteral("Abrir"))
                              : r.caption);
  dlg.setObjectName(QStringLiteral("FileDialog"));
  // TSaveDialog asks before replacing a file, in the words of every other such question.
  dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dlg.setProxyModel(new DetailsInPortuguese(&dlg));
  // Its corner grip would lie over "Cancelar"; the window's border resizes it.
  dlg.setSizeGripEnabled(false);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
  dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
  dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
  dlg.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
  dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
  fitColumns(dlg);
  const QStringList filters = qtFilters(r.filter);
  if (!filters.isEmpty()) dlg.setNameFilters(filters);
  if (!r.value.isEmpty()) {
    // The proposed file's folder, or the nearest one that exists, with the name alone in its
    // box: a full path there would be read against the folder shown.
    const QFileInfo proposed(r.value);
    QDir folder = proposed.absoluteDir();
    while (!folder.exists() && folder.cdUp()) {
    }
    dlg.setDirectory(folder);
    dlg.selectFile(proposed.fileName());
  }
  DialogAnswer a;
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
    a.value = dlg.selectedFiles().constFirst();
    a.result = a.value.isEmpty() ? mrCancel : mrOk;
  }
  return a;
}

}  // namespace vcl
