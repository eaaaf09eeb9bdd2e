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
