#pragma once

#include <QByteArray>
#include <QString>

// On Linux a file name is bytes, not always UTF-8 (a folder copied from an old Windows share).
// A name read from the system keeps each byte that is no UTF-8 as a lone surrogate
// U+DC80..U+DCFF, so that it comes back to the same bytes when the file is written.

// The name of the system's `bytes`, without loss.
QString FileNameFromNative(const QByteArray& bytes);
// The bytes the system knows `fileName` by.
QByteArray NativeFileName(const QString& fileName);
// `fileName` as a message shows it: a byte that is no UTF-8 as \xNN.
QString FileNameForDisplay(const QString& fileName);

// `fileName` made absolute against the current folder and cleaned ("..", "//"), its bytes kept:
// QFileInfo's absolute names go through Qt's own reading of the bytes.
QString AbsoluteFileName(const QString& fileName);
// The folder `fileName` is in, absolute, its bytes kept.
QString FolderOfFile(const QString& fileName);

// What the system holds under a name given as above, links followed: the questions Qt's file
// classes answer for the name Qt would make of it, which for a name that is no UTF-8 is
// another file.
enum class NativeFileKind { Missing, Folder, Ordinary, Other };
NativeFileKind KindOfNativeFile(const QString& fileName);
// Makes the folder and the folders above it that are missing; false (errno set) when one
// cannot be made.
bool MakeNativeFolders(const QString& folder);
