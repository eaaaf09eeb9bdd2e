/*
 * Gives Statement, Connection and the erp functions definitions that link and run without a
 * database. Calls that would open, prepare, bind, run or change data end in notYet(), which
 * throws. Queries of state answer with fixed neutral values, and the setters, reset() and the
 * clear calls return without keeping anything, so a getter's answer doesn't depend on an earlier
 * set. Only the two date text functions, blobValue(), fromHandle() and now() compute a result from
 * their input or the clock.
 */
#include <QDateTime>

#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace zdb {

// Both types must be complete before the defaulted destructors and moves below, because unique_ptr
// needs the full type where it deletes.
struct StatementData {};
struct ConnectionData {};

namespace {
// Being [[noreturn]], it lets callers with a result, such as step() or prepare(), end without a
// return statement. They throw before touching their arguments.
[[noreturn]] void notYet() {
  throw Error(kSyntax, "not implemented yet");
}
}  // namespace

const char* fieldTypeName(FieldType) {
  return "";
}
QVariant blobValue(const QByteArray& b) {
  return b;
}
// Whole seconds without a zone: 10:00:05.250 on 31 January 2026 becomes "2026-01-31 10:00:05". An
// invalid date gives an empty string.
QString dateText(const QDateTime& dt) {
  return dt.toString("yyyy-MM-dd HH:mm:ss");
}
// The text must match the whole pattern: "2026-01-31" alone gives an invalid QDateTime, not
// midnight. A match is taken as local time.
QDateTime parseDateText(const QString& t) {
  return QDateTime::fromString(t, "yyyy-MM-dd HH:mm:ss");
}

Statement::Statement() = default;
Statement::Statement(std::unique_ptr<StatementData> d) : d_(std::move(d)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;
QString Statement::sql() const {
  return {};
}
QString Statement::translated() const {
  return {};
}
int Statement::paramCount() const {
  return 0;
}
QString Statement::paramName(int) const {
  return {};
}
// -1 can't be mistaken for a position, and it agrees with paramCount() being 0.
int Statement::paramIndex(const QString&) const {
  return -1;
}
void Statement::bind(int, const QVariant&) {
  notYet();
}
void Statement::bind(const QString&, const QVariant&) {
  notYet();
}
void Statement::clearBindings() {}
int Statement::columnCount() const {
  return 0;
}
QString Statement::columnName(int) const {
  return {};
}
FieldType Statement::columnType(int) const {
  return FieldType::Unknown;
}
QString Statement::columnDeclType(int) const {
  return {};
}
int Statement::columnSize(int) const {
  return 0;
}
bool Statement::step() {
  notYet();
}
void Statement::reset() {}
StorageType Statement::storageType(int) const {
  return StorageType::Null;
}
// Agrees with storageType(), which says Null for every column, and with value(), which gives an
// invalid QVariant.
bool Statement::isNull(int) const {
  return true;
}
qint64 Statement::asInt64(int) const {
  return 0;
}
double Statement::asDouble(int) const {
  return 0;
}
QString Statement::asText(int) const {
  return {};
}
QByteArray Statement::asBlob(int) const {
  return {};
}
QVariant Statement::value(int) const {
  return {};
}
qint64 Statement::execute() {
  notYet();
}
qint64 Statement::rowsAffected() const {
  return 0;
}

Connection::Connection() : d_(std::make_unique<ConnectionData>()) {}
Connection::~Connection() = default;
std::unique_ptr<Connection> Connection::open(const QString&, bool) {
  notYet();
}
std::unique_ptr<Connection> Connection::openMemory() {
  notYet();
}
// The cast checks nothing at run time, so the handle must hold a Connection's address that is
// still alive. Ownership doesn't change.
Connection* Connection::fromHandle(Handle h) {
  return static_cast<Connection*>(h);
}
QString Connection::path() const {
  return {};
}
Statement Connection::prepare(const QString&) {
  notYet();
}
qint64 Connection::execute(const QString&, const QVariantMap&) {
  notYet();
}
QVariant Connection::scalar(const QString&, const QVariantMap&) {
  notYet();
}
void Connection::executeScript(const QString&) {
  notYet();
}
QString Connection::translate(const QString&) {
  notYet();
}
bool Connection::inTransaction() const {
  return false;
}
void Connection::beginTransaction() {
  notYet();
}
void Connection::commit() {
  notYet();
}
void Connection::rollback() {
  notYet();
}
void Connection::savepoint(const QString&) {
  notYet();
}
void Connection::releaseSavepoint(const QString&) {
  notYet();
}
void Connection::rollbackToSavepoint(const QString&) {
  notYet();
}
QString Connection::user() const {
  return {};
}
void Connection::setUser(const QString&) {}
QVariant Connection::company() const {
  return {};
}
void Connection::setCompany(const QVariant&) {}
SessionFormat Connection::format() const {
  return {};
}
void Connection::setFormat(const SessionFormat&) {}
QStringList Connection::enabledRoles() const {
  return {};
}
bool Connection::roleEnabled(const QString&) const {
  return false;
}
qint64 Connection::clockOffset() const {
  return 0;
}
void Connection::setClockOffset(qint64) {}
// Local time straight from the system clock, which matches clockOffset() being 0.
QDateTime Connection::now() const {
  return QDateTime::currentDateTime();
}
QStringList Connection::statementLog() const {
  return {};
}
void Connection::clearStatementLog() {}
void Connection::setLogLimit(int) {}
int Connection::lastErrorCode() const {
  return 0;
}
QString Connection::lastErrorMessage() const {
  return {};
}
qint64 Connection::nextValue(const QString&) {
  notYet();
}
// Null here, so a caller must test it before handing it to SQLite.
sqlite3* Connection::sqliteHandle() {
  return nullptr;
}

namespace erp {
void createDatabase(const QString&) {
  notYet();
}
std::unique_ptr<Connection> openMemory(const QString&) {
  notYet();
}
QStringList fixtureNames() {
  return {};
}
void applyFixture(Connection&, const QString&) {
  notYet();
}
std::unique_ptr<Connection> openFixture(const QStringList&, const QString&) {
  notYet();
}
void fillDemo(Connection&, int) {
  notYet();
}
void setSetting(Connection&, const QString&, const QVariant&) {
  notYet();
}
QString rolePasswordSource() {
  return {};
}
}  // namespace erp

}  // namespace zdb
