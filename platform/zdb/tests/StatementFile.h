#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace zdbtest {

// A statement as the plug-in sends it: its file, gathered at configure time from the forms'
// sql/ folders (without the file's last line breaks, as the plug-in embeds it).
inline QString statementFile(const char* name) {
  QFile f(QStringLiteral(NV_STATEMENTS_DIR "/%1.sql").arg(QLatin1String(name)));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no statement file " << name << ".sql";
    return {};
  }
  QString text = QString::fromUtf8(f.readAll());
  while (text.endsWith(u'\n'))
    text.chop(1);
  return text;
}

}  // namespace zdbtest
