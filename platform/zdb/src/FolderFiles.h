#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The database folder's files by the bytes the system knows them by: a folder name that is no
// UTF-8 (kept by FileNameFromNative as escaped bytes) is the folder used, never the U+FFFD
// name Qt's own file classes would make of it.
namespace zdb::folderFiles {

QByteArray native(const QString& path);
// The name as a message shows it (a byte that is no UTF-8 as \xNN).
QString shown(const QString& path);
// The path from the root: a relative one under the current folder, its bytes kept.
QString absolute(const QString& path);
// Whether the path names something, its links followed; false with errno set otherwise.
bool exists(const QString& path);
// Whether the folder holds nothing but . and .. (a missing one holds nothing).
bool isEmptyFolder(const QString& path);
// The folder and the folders above it; false with errno set when one cannot be made.
bool makeFolders(const QString& path);
// The path and all it holds, links removed, never followed.
void removeAll(const QString& path);
bool rename(const QString& from, const QString& to);
bool remove(const QString& file);
// A copy of `from` made at `to`, which must not exist yet.
bool copy(const QString& from, const QString& to);
// The names in a folder that begin with `prefix`.
QStringList namesIn(const QString& folder, const QString& prefix);
// The whole content of a file; empty when it cannot be read.
QByteArray readAll(const QString& file);

}  // namespace zdb::folderFiles
