#include "rtl/StringList.h"

int TStringList::Add(const QString& s) {
  m_lines.append(s);
  return Count() - 1;
}
void TStringList::AddStrings(const TStringList&) {}
void TStringList::Insert(int, const QString&) {}
void TStringList::Delete(int) {}
void TStringList::Exchange(int, int) {}
void TStringList::Move(int, int) {}
const QString& TStringList::operator[](int index) const {
  return m_lines[index];
}
QString& TStringList::operator[](int index) {
  return m_lines[index];
}
int TStringList::IndexOf(const QString&) const {
  return -1;
}
bool TStringList::Find(const QString&, int&) const {
  return false;
}
void TStringList::Sort() {}
void TStringList::CustomSort(int (*)(const TStringList&, int, int)) {}
QString TStringList::Text() const {
  return {};
}
void TStringList::SetText(const QString&) {}
QString TStringList::Names(int) const {
  return {};
}
QString TStringList::Values(const QString&) const {
  return {};
}
void TStringList::SetValue(const QString&, const QString&) {}
QString TStringList::ValueFromIndex(int) const {
  return {};
}
int TStringList::IndexOfName(const QString&) const {
  return -1;
}
QString TStringList::CommaText() const {
  return {};
}
void TStringList::SetCommaText(const QString&) {}
QString TStringList::DelimitedText() const {
  return {};
}
void TStringList::SetDelimitedText(const QString&) {}
void TStringList::LoadFromFile(const QString&, TTextEncoding) {}
void TStringList::SaveToFile(const QString&, TTextEncoding) const {}
int TStringList::compareStrings(const QString&, const QString&) const {
  return 0;
}
void TStringList::checkIndex(int) const {}
