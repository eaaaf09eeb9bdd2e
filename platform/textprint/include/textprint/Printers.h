#pragma once

#include <QByteArray>
#include <QString>

namespace textprint {

// Whether `printer` is a print queue that takes a raw stream (a CUPS queue reached with lp).
bool isRawQueue(const QString& printer);
// Sends `data` unchanged to the raw queue `printer`. Raises Exception when it fails.
void sendToRawQueue(const QString& printer, const QByteArray& data, const QString& title);

}  // namespace textprint
