#include "rtl/DateTime.h"

QDateTime TDateTime::ToQDateTime() const {
  return {};
}
QDate TDateTime::ToQDate() const {
  return {};
}
QTime TDateTime::ToQTime() const {
  return {};
}
TDateTime TDateTime::FromQDateTime(const QDateTime&) {
  return {};
}
TDateTime TDateTime::FromQDate(const QDate&) {
  return {};
}
TDateTime TDateTime::FromQTime(const QTime&) {
  return {};
}
TDateTime EncodeDate(int, int, int) {
  return {};
}
bool TryEncodeDate(int, int, int, TDateTime&) {
  return false;
}
TDateTime EncodeTime(int, int, int, int) {
  return {};
}
bool TryEncodeTime(int, int, int, int, TDateTime&) {
  return false;
}
TDateTime EncodeDateTime(int, int, int, int, int, int, int) {
  return {};
}
void DecodeDate(TDateTime, int&, int&, int&) {}
void DecodeTime(TDateTime, int&, int&, int&, int&) {}
void DecodeDateTime(TDateTime, int&, int&, int&, int&, int&, int&, int&) {}
TDateTime Now() {
  return {};
}
TDateTime Date() {
  return {};
}
TDateTime Time() {
  return {};
}
TDateTime DateOf(TDateTime v) {
  return v;
}
TDateTime TimeOf(TDateTime v) {
  return v;
}
TDateTime IncDay(TDateTime v, int) {
  return v;
}
TDateTime IncMonth(TDateTime v, int) {
  return v;
}
TDateTime IncYear(TDateTime v, int) {
  return v;
}
TDateTime IncHour(TDateTime v, int64_t) {
  return v;
}
TDateTime IncMinute(TDateTime v, int64_t) {
  return v;
}
TDateTime IncSecond(TDateTime v, int64_t) {
  return v;
}
int DayOfWeek(TDateTime) {
  return 0;
}
int DayOfTheWeek(TDateTime) {
  return 0;
}
int YearOf(TDateTime) {
  return 0;
}
int MonthOf(TDateTime) {
  return 0;
}
int DayOf(TDateTime) {
  return 0;
}
int HourOf(TDateTime) {
  return 0;
}
int MinuteOf(TDateTime) {
  return 0;
}
int SecondOf(TDateTime) {
  return 0;
}
int DayOfTheYear(TDateTime) {
  return 0;
}
bool IsLeapYear(int) {
  return false;
}
int DaysInAMonth(int, int) {
  return 0;
}
int DaysInMonth(TDateTime) {
  return 0;
}
TDateTime StartOfTheMonth(TDateTime v) {
  return v;
}
TDateTime EndOfTheMonth(TDateTime v) {
  return v;
}
int DaysBetween(TDateTime, TDateTime) {
  return 0;
}
bool SameDate(TDateTime, TDateTime) {
  return false;
}
