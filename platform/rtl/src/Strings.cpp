#include "rtl/Format.h"

QString Trim(const QString& s) {
  return s;
}
QString TrimLeft(const QString& s) {
  return s;
}
QString TrimRight(const QString& s) {
  return s;
}
QString UpperCase(const QString& s) {
  return s;
}
QString LowerCase(const QString& s) {
  return s;
}
QString AnsiUpperCase(const QString& s) {
  return s.toUpper();
}
QString AnsiLowerCase(const QString& s) {
  return s.toLower();
}
bool SameText(const QString&, const QString&) {
  return false;
}
int CompareText(const QString&, const QString&) {
  return 0;
}
bool AnsiSameText(const QString&, const QString&) {
  return false;
}
int CompareStr(const QString&, const QString&) {
  return 0;
}
QString StringOfChar(QChar c, int count) {
  return QString(count, c);
}
QString QuotedStr(const QString& s, QChar) {
  return s;
}
QString AnsiDequotedStr(const QString& s, QChar) {
  return s;
}
QString Copy(const QString& s, int, int) {
  return s;
}
int Pos(const QString&, const QString&) {
  return 0;
}
QString LeftStr(const QString& s, int) {
  return s;
}
QString RightStr(const QString& s, int) {
  return s;
}
QString StringReplace(const QString& s, const QString&, const QString&, int) {
  return s;
}
