#pragma once

// How GoogleTest shows the Qt values a failed check compares: texts as quoted text (lists of
// them as lists of quoted texts), not as the bytes of their characters. test_support includes
// this header before every test's own lines, so every check of every test finds them.
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QVariant>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(const QVariant& v, std::ostream* os);
void PrintTo(QDate d, std::ostream* os);
void PrintTo(const QDateTime& t, std::ostream* os);
void PrintTo(QSize s, std::ostream* os);
