#pragma once

#include <QString>

// Why a file could not be written, in the user's words, from the system's `error` (errno): the
// system's own text is English.
QString failureReason(int error);

// "Não foi possível gravar o arquivo "X": motivo." as every output raises it (through
// OutputFile, which gives the reason).
[[noreturn]] void throwWriteFailure(const QString& fileName, const QString& reason);
// The text of that failure.
QString writeFailureMessage(const QString& fileName, const QString& reason);

// "Não foi possível abrir o arquivo "X": motivo." for a file that cannot be read.
[[noreturn]] void throwOpenFailure(const QString& fileName);
