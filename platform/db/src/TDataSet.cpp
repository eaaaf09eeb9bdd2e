/*
 * Holds the rows of an open dataset in memory and moves a cursor, an edit buffer and a log of
 * unsaved changes over them. Open lets InternalOpen do the loading; rows live in a RecordStore,
 * m_order lists the records in master order and m_visible those the cursor can reach. Reads go
 * through m_readRow and m_readOldRow, which Scrolled points at the stored row, the edit buffer or
 * a record being written, so it must run after the cursor, state or buffer changes. Post writes a
 * change at once or logs it for ApplyUpdates, after which CommitUpdates or CancelUpdates settles
 * the log.
 */
#include "db/TDataSet.h"

#include <algorithm>

#include "RecordStore.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TUpdateSQL.h"
#include "rtl/Exceptions.h"
#include "rtl/Format.h"

using db::detail::Cell;
using db::detail::CellKind;
using db::detail::Rec;
using db::detail::RecordStore;

namespace {

// CurrentCell returns this by reference when an open dataset has no current record, so a read
// there gives null instead of an error.
const Cell kNullCell = Cell::null();

}  // namespace

TDataSet::TDataSet(QObject* owner) : QObject(owner) {
  m_fields.m_dataSet = this;
}

TDataSet::~TDataSet() {
  // No events from a dying object: the descendant is already gone.
  m_state = dsInactive;
  // Sources may outlive the dataset, so none may keep pointing at it.
  for (auto& ds : m_dataSources)
    if (ds) ds->m_dataSet = nullptr;
}

void TDataSet::DatabaseError(const QString& message) const {
  const QString name = objectName();
  throw EDatabaseError(name.isEmpty() ? message : name + QStringLiteral(": ") + message);
}

void TDataSet::CheckActive() const {
  if (!Active()) DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

TField& TDataSet::FieldByName(const QString& name) const {
  // A closed dataset still finds the fields left from an earlier open; the closed error comes only
  // when there are no fields to search.
  if (!Active() && m_fields.Count() == 0) CheckActive();
  return m_fields.FieldByName(name);
}

TDataSetUpdateObject* TDataSet::UpdateObject() const {
  return m_updateObject.data();
}
void TDataSet::SetUpdateObject(TDataSetUpdateObject* updateObject) {
  m_updateObject = updateObject;
}

// --- opening and loading -------------------------------------------------------------------

void TDataSet::Open() {
  if (Active()) return;
  if (BeforeOpen) BeforeOpen(*this);
  try {
    InternalOpen();
  } catch (...) {
    // A failed load may already have replaced the store and filled the lists, so all of them are
    // dropped and the dataset counts as closed. The error goes on to the caller and AfterOpen does
    // not run.
    m_store.reset();
    m_order.clear();
    m_visible.clear();
    m_state = dsInactive;
    throw;
  }
  // State and cursor are set before Scrolled, which reads both. An empty result has cursor -1 with
  // m_bof and m_eof both true.
  m_state = dsBrowse;
  m_cursor = m_visible.empty() ? -1 : 0;
  m_bof = true;
  m_eof = m_visible.empty();
  Scrolled();
  Notify(Change::DataSet);
  if (AfterOpen) AfterOpen(*this);
  if (!m_visible.empty() && AfterScroll) AfterScroll(*this);
}

RecordStore& TDataSet::BeginLoad(const std::vector<ColumnDef>& columns) {
  // Bookmarks carry this number, so one from an earlier load is turned down even when its record
  // id exists again.
  ++m_generation;
  m_store = std::make_unique<RecordStore>(int(columns.size()));
  m_order.clear();
  m_visible.clear();
  m_changes.clear();
  // The same columns again (a reopen): the same fields, which the search below would find.
  const std::vector<TField*>& last = m_fields.m_list;
  // The shortcut needs the same names, spelled alike and in the same order. A difference in case
  // alone goes through the search below, which keeps the field object and takes over the new
  // spelling.
  bool same = last.size() == columns.size();
  for (size_t i = 0; same && i < columns.size(); ++i)
    same = last[i]->m_fieldName == columns[i].name;
  if (same) {
    for (size_t i = 0; i < columns.size(); ++i) {
      TField* field = last[i];
      field->m_dataType = columns[i].type;
      field->m_size = columns[i].size;
      field->m_index = int(i);
      field->m_modified = false;
    }
    return *m_store;
  }
  // Keep field objects of columns that come back, so cached pointers stay good.
  std::vector<TField*> list;
  // A field already in the list is passed over, so two columns of the same name get two separate
  // fields.
  for (size_t i = 0; i < columns.size(); ++i) {
    TField* field = nullptr;
    // Names of another length never match: most fields are passed over without comparing.
    for (auto& owned : m_ownedFields)
      if (owned->FieldName().size() == columns[i].name.size() &&
          owned->FieldName().compare(columns[i].name, Qt::CaseInsensitive) == 0 &&
          std::find(list.begin(), list.end(), owned.get()) == list.end()) {
        field = owned.get();
        break;
      }
    if (!field) {
      m_ownedFields.push_back(
          std::make_unique<TField>(this, columns[i].name, columns[i].type, columns[i].size));
      field = m_ownedFields.back().get();
    }
    field->m_fieldName = columns[i].name;
    field->m_dataType = columns[i].type;
    field->m_size = columns[i].size;
    field->m_index = int(i);
    field->m_modified = false;
    list.push_back(field);
  }
  // Fields whose column is gone stay owned, so pointers to them remain good, but their index of -1
  // is refused by CurrentCell, CellAt and StoreCell.
  for (auto& owned : m_ownedFields)
    if (std::find(list.begin(), list.end(), owned.get()) == list.end()) owned->m_index = -1;
  m_fields.SetList(std::move(list));
  return *m_store;
}

// The record keeps the pointer and copies nothing, so cells must be a row of the current store
// with every column written.
void TDataSet::AddLoadedRow(Cell* cells) {
  Rec& rec = m_store->newRec(cells);
  m_order.push_back(&rec);
  m_visible.push_back(&rec);
}

void TDataSet::SetFieldType(int index, TFieldType type) {
  m_fields[index].m_dataType = type;
}

// Drops an unposted edit and unapplied changes without writing them; a caller who wants them kept
// must post and apply first. The field list stays, with its field objects, for the next open.
void TDataSet::Close() {
  if (!Active()) return;
  if (BeforeClose) BeforeClose(*this);
  m_state = dsInactive;
  m_editBuffer.clear();
  m_recordModified = false;
  InternalClose();
  m_store.reset();
  m_order.clear();
  m_visible.clear();
  m_changes.clear();
  m_readRow = m_readOldRow = nullptr;
  m_cursor = -1;
  m_eof = m_bof = true;
  Notify(Change::DataSet);
  if (AfterClose) AfterClose(*this);
}

// Counts the store and the allocated capacity of the two record lists; the edit buffer and field
// objects are left out.
size_t TDataSet::MemoryUsed() const {
  if (!m_store) return 0;
  return m_store->bytesUsed() + (m_order.capacity() + m_visible.capacity()) * sizeof(Rec*);
}

// --- reading -------------------------------------------------------------------------------

const Cell& TDataSet::CurrentCell(int index) const {
  if (index < 0) DatabaseError(QStringLiteral("Field is not part of the open dataset"));
  if (!m_readRow) {
    CheckActive();
    return kNullCell;
  }
  return m_readRow[index];
}

// Gives nullptr where there are no earlier values: for a record being inserted, and when no record
// is current.
const Cell* TDataSet::OldCell(int index) const {
  CheckActive();
  if (index < 0 || !m_readOldRow) return nullptr;
  return &m_readOldRow[index];
}

// recNo counts from 1, as RecNo does. The current record is read through m_readRow, so values set
// but not yet posted show here too; other records come from their stored rows.
const Cell& TDataSet::CellAt(int recNo, const TField& field) const {
  CheckActive();
  if (field.m_dataSet != this || field.m_index < 0)
    DatabaseError(QStringLiteral("Field is not part of the open dataset"));
  if (recNo < 1 || recNo > int(m_visible.size()))
    DatabaseError(QStringLiteral("Record %1 out of range").arg(recNo));
  if (recNo - 1 == m_cursor && m_readRow) return m_readRow[field.m_index];
  return m_visible[size_t(recNo - 1)]->cur[field.m_index];
}

Variant TDataSet::ValueAt(int recNo, const TField& field) const {
  return field.cellVariant(CellAt(recNo, field));
}

QString TDataSet::DisplayTextAt(int recNo, const TField& field) const {
  return field.cellDisplayText(CellAt(recNo, field));
}

Rec* TDataSet::CurrentRec() const {
  if (m_cursor < 0 || m_cursor >= int(m_visible.size())) return nullptr;
  return m_visible[size_t(m_cursor)];
}

// Points reads at the current record (or the edit buffer).
void TDataSet::Scrolled() {
  // While a change is written, reads go to its record wherever the cursor stands. A record deleted
  // under cached updates is no longer in m_visible and could not be reached by moving the cursor.
  if (m_applying) {
    m_readRow = m_applying->cur;
    m_readOldRow = m_applying->status == usInserted ? nullptr
                   : m_applying->old                ? m_applying->old
                                                    : m_applying->cur;
    return;
  }
  Rec* rec = CurrentRec();
  if (!rec) {
    m_readRow = m_readOldRow = nullptr;
    return;
  }
  const bool editing = m_state == dsEdit || m_state == dsInsert;
  m_readRow = editing ? m_editBuffer.data() : rec->cur;
  // Old values are those before the first pending change. A record without one has nothing set
  // aside, and its stored row still holds them, even while the edit buffer differs.
  m_readOldRow = rec->status == usInserted ? nullptr : rec->old ? rec->old : rec->cur;
}

void TDataSet::ResetBlobFlags() {
  // Every scroll comes here: the fields are walked only when one may be marked.
  if (!m_fieldModified) return;
  m_fieldModified = false;
  for (TField* f : m_fields.m_list)
    f->m_modified = false;
}

// --- cursor --------------------------------------------------------------------------------

bool TDataSet::IsEmpty() const {
  CheckActive();
  return m_visible.empty();
}

int TDataSet::RecordCount() const {
  CheckActive();
  return int(m_visible.size());
}

int TDataSet::RecNo() const {
  if (!Active() || m_cursor < 0) return 0;
  return m_cursor + 1;
}

// Settles a pending edit first, which may post, cancel or raise. Callers may compute index
// beforehand: a cancelled insert shortens the list, and the clamp brings the index back into
// range. Landing on the record already current fires no scroll events.
void TDataSet::SetCursor(int index) {
  CheckBrowseMode();
  if (m_visible.empty()) return;
  index = std::clamp(index, 0, int(m_visible.size()) - 1);
  if (index == m_cursor) return;
  if (BeforeScroll) BeforeScroll(*this);
  m_cursor = index;
  ResetBlobFlags();
  Scrolled();
  Notify(Change::Scroll);
  if (AfterScroll) AfterScroll(*this);
}

void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  SetCursor(recNo - 1);
  m_bof = m_eof = false;
}

void TDataSet::First() {
  CheckActive();
  SetCursor(0);
  m_bof = true;
  m_eof = m_visible.empty();
}

void TDataSet::Last() {
  CheckActive();
  SetCursor(int(m_visible.size()) - 1);
  m_eof = true;
  m_bof = m_visible.empty();
}

void TDataSet::Next() {
  CheckActive();
  // The edit is settled before the end test because cancelling an untouched insert shortens
  // m_visible.
  CheckBrowseMode();
  // Stepping onto the last record leaves m_eof false; only a further call sets it. A loop that
  // runs until m_eof therefore still handles the last record.
  if (m_cursor + 1 >= int(m_visible.size())) {
    m_eof = true;
    return;
  }
  SetCursor(m_cursor + 1);
  m_bof = m_eof = false;
}

void TDataSet::Prior() {
  CheckActive();
  CheckBrowseMode();
  if (m_cursor <= 0) {
    m_bof = true;
    return;
  }
  SetCursor(m_cursor - 1);
  m_bof = m_eof = false;
}

// Returns how far the cursor really went. With six records and the cursor on record 3, MoveBy(5)
// moves three times, a fourth Next sets m_eof and ends the loop, and the result is 3.
int TDataSet::MoveBy(int distance) {
  CheckActive();
  const int from = m_cursor;
  if (distance > 0) {
    for (int i = 0; i < distance && !m_eof; ++i)
      Next();
  } else {
    for (int i = 0; i < -distance && !m_bof; ++i)
      Prior();
  }
  return m_cursor - from;
}

// --- bookmarks and searching ---------------------------------------------------------------

TBookmark TDataSet::GetBookmark() const {
  Rec* rec = Active() ? CurrentRec() : nullptr;
  if (!rec) return {};
  return TBookmark{m_generation, rec->id};
}

namespace {

// Where `rec` stands among the visible records, or -1. Unsorted, unfiltered and without
// deletions a record is where it was fetched: a loop over bookmarks then never searches.
int visibleIndex(const std::vector<Rec*>& visible, const Rec* rec) {
  if (rec->id < visible.size() && visible[rec->id] == rec) return int(rec->id);
  const auto it = std::find(visible.begin(), visible.end(), rec);
  return it == visible.end() ? -1 : int(it - visible.begin());
}

}  // namespace

// Besides belonging to this load, the record must still be visible: a deleted one stays in the
// store, but its bookmark is no longer valid.
bool TDataSet::BookmarkValid(const TBookmark& bookmark) const {
  if (!Active() || bookmark.IsNull() || bookmark.generation != m_generation ||
      bookmark.id >= m_store->recCount())
    return false;
  return visibleIndex(m_visible, &m_store->rec(bookmark.id)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  CheckActive();
  if (!BookmarkValid(bookmark)) DatabaseError(QStringLiteral("Record not found"));
  SetCursor(visibleIndex(m_visible, &m_store->rec(bookmark.id)));
  m_bof = m_eof = false;
}

// Scans the visible records from the top and returns the index of the first match, or -1, leaving
// the cursor alone. Several key fields are separated by semicolons and must all match.
int TDataSet::FindRecord(const QString& keyFields, const Variant& keyValues,
                         TLocateOptions options) const {
  CheckActive();
  std::vector<TField*> keys;
  for (const QString& name : keyFields.split(u';', Qt::SkipEmptyParts))
    keys.push_back(&FieldByName(Trim(name)));
  if (keys.empty()) return -1;
  std::vector<Variant> values;
  if (keyValues.IsArray() && keys.size() > 1) {
    if (keyValues.ArrayCount() != int(keys.size()))
      DatabaseError(QStringLiteral("Number of key values does not match the key fields"));
    for (int i = 0; i < keyValues.ArrayCount(); ++i)
      values.push_back(keyValues[i]);
  } else {
    values.push_back(keyValues);
  }
  const bool noCase = options & loCaseInsensitive;
  const bool partial = options & loPartialKey;
  auto matches = [&](const Cell* row) {
    for (size_t k = 0; k < keys.size(); ++k) {
      const TField& f = *keys[k];
      const Cell& c = row[f.Index()];
      const Variant& want = values[k];
      // A cleared key matches null cells only, and a null cell matches no other key, whatever the
      // options.
      if (VarIsClear(want) || c.kind == CellKind::Null) {
        if (!(VarIsClear(want) && c.kind == CellKind::Null)) return false;
        continue;
      }
      // Text is compared as soon as the field or the key is a string or an option asks for it, so
      // a string key can also find a number by its text. With both options set, the key "ab" finds
      // "ABC".
      if (db::isStringType(f.DataType()) || want.IsString() || noCase || partial) {
        const QString have = f.cellText(c);
        const QString key = want.AsString();
        const Qt::CaseSensitivity cs = noCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (partial ? !have.startsWith(key, cs) : have.compare(key, cs) != 0) return false;
        continue;
      }
      if (!(f.cellVariant(c) == want)) return false;
    }
    return true;
  };
  for (size_t i = 0; i < m_visible.size(); ++i) {
    // The record being edited is matched by its edit buffer, since its stored row does not have
    // the new values yet.
    const Cell* row = (int(i) == m_cursor && (m_state == dsEdit || m_state == dsInsert))
                          ? m_editBuffer.data()
                          : m_visible[i]->cur;
    if (matches(row)) return int(i);
  }
  return -1;
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options) {
  CheckBrowseMode();
  const int found = FindRecord(keyFields, keyValues, options);
  if (found < 0) return false;
  SetCursor(found);
  m_bof = m_eof = false;
  return true;
}

// One result field gives its plain value, several give an array in the order they are named, and
// no match gives null. The cursor does not move.
Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues,
                         const QString& resultFields) {
  const int found = FindRecord(keyFields, keyValues, 0);
  if (found < 0) return Variant::Null();
  std::vector<TField*> results;
  for (const QString& name : resultFields.split(u';', Qt::SkipEmptyParts))
    results.push_back(&FieldByName(Trim(name)));
  const Cell* row = m_visible[size_t(found)]->cur;
  if (results.size() == 1) return results[0]->cellVariant(row[results[0]->Index()]);
  QList<Variant> items;
  for (TField* f : results)
    items.push_back(f->cellVariant(row[f->Index()]));
  return Variant(items);
}

// --- editing -------------------------------------------------------------------------------

bool TDataSet::CanModify() const {
  // An edit needs somewhere to go: the change log, an update object or a handler. With none of
  // these the dataset is read-only even if m_readOnly is false.
  return Active() && !m_readOnly && (m_cachedUpdates || m_updateObject || OnUpdateRecord);
}

void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataSet::CheckNotEmpty() const {
  if (m_visible.empty())
    DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}

// Ends a pending edit before anything that needs a settled record. An insert that nobody changed
// is cancelled, so moving away leaves no blank record; an edit is always posted, and Post writes
// nothing when the values are the same.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (m_state == dsEdit || m_state == dsInsert) {
    if (m_recordModified || m_state == dsEdit)
      Post();
    else
      Cancel();
  }
}

void TDataSet::Edit() {
  CheckActive();
  if (m_state == dsEdit || m_state == dsInsert) return;
  if (m_visible.empty()) return Insert();
  CheckCanModify();
  if (BeforeEdit) BeforeEdit(*this);
  Rec* rec = CurrentRec();
  // The edit works on a copy of the cells. The stored row stays as it is until Post, so cancelling
  // an edit only has to drop the buffer.
  m_editBuffer.assign(rec->cur, rec->cur + m_store->columns());
  m_state = dsEdit;
  m_recordModified = false;
  ResetBlobFlags();
  Scrolled();
  Notify(Change::State);
  if (AfterEdit) AfterEdit(*this);
}

void TDataSet::InsertAt(int index) {
  CheckBrowseMode();
  CheckCanModify();
  if (BeforeInsert) BeforeInsert(*this);
  if (BeforeScroll) BeforeScroll(*this);
  Rec& rec = m_store->newRec(m_store->allocRow());
  rec.status = usInserted;
  index = std::clamp(index, 0, int(m_visible.size()));
  // Keep the master order next to the visible neighbour, so CancelUpdates restores it.
  const auto orderPos = index < int(m_visible.size())
                            ? std::find(m_order.begin(), m_order.end(), m_visible[size_t(index)])
                            : m_order.end();
  // With A, B, C in m_order and B deleted, an insert before C goes in as A, B, new, C. An append
  // goes to the very end.
  m_order.insert(orderPos, &rec);
  m_visible.insert(m_visible.begin() + index, &rec);
  m_cursor = index;
  m_editBuffer.assign(size_t(m_store->columns()), Cell::null());
  m_state = dsInsert;
  m_recordModified = false;
  m_bof = m_eof = false;
  ResetBlobFlags();
  Scrolled();
  Notify(Change::DataSet);
  try {
    if (OnNewRecord) OnNewRecord(*this);
  } catch (...) {
    // The record is already in both lists, so a failing handler must not leave it there half
    // filled.
    Cancel();
    throw;
  }
  // Defaults set by OnNewRecord do not count as input: without this reset, moving off an untouched
  // new record would post it instead of cancelling it.
  m_recordModified = false;
  if (AfterInsert) AfterInsert(*this);
  if (AfterScroll) AfterScroll(*this);
}

void TDataSet::Insert() {
  CheckActive();
  InsertAt(m_cursor < 0 ? 0 : m_cursor);
}

void TDataSet::Append() {
  CheckActive();
  InsertAt(int(m_visible.size()));
}

void TDataSet::StoreCell(TField& field, const Cell& cell) {
  if (m_state != dsEdit && m_state != dsInsert) {
    CheckActive();
    DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
  }
  if (field.m_index < 0) DatabaseError(QStringLiteral("Field is not part of the open dataset"));
  if (field.ReadOnly())
    DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
  // Overwrites the cell in place; the buffer is not resized, so m_readRow still points into it.
  m_editBuffer[size_t(field.m_index)] = cell;
  m_recordModified = true;
  Notify(Change::Record, &field);
}

namespace {

// Compares values, not storage: equal texts or blobs match even when they lie in different places
// of the store. A cell whose kind changed counts as different, even from Int to Float with the
// same number.
bool sameCells(const RecordStore& store, const Cell* a, const Cell* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (a[i].kind != b[i].kind) return false;
    switch (a[i].kind) {
      case CellKind::Null:
        break;
      case CellKind::Int:
        if (a[i].i != b[i].i) return false;
        break;
      case CellKind::Float:
      case CellKind::Date:
        if (a[i].d != b[i].d) return false;
        break;
      case CellKind::Text:
        if (RecordStore::textView(a[i]) != RecordStore::textView(b[i])) return false;
        break;
      case CellKind::Blob:
        if (store.blob(a[i].ref) != store.blob(b[i].ref)) return false;
        break;
    }
  }
  return true;
}

}  // namespace

void TDataSet::Post() {
  CheckActive();
  if (m_state != dsEdit && m_state != dsInsert) return;
  // What the clerk typed and no control has written yet belongs to this record.
  for (auto source : std::vector<QPointer<TDataSource>>(m_dataSources))
    if (source) source->UpdateRecord();
  // Updating from the data sources runs outside code that may itself have ended the edit; then
  // nothing is left to post.
  if (m_state != dsEdit && m_state != dsInsert) return;
  if (BeforePost) BeforePost(*this);
  // Checked after BeforePost, so its handler can still fill a required field. Raising here leaves
  // the edit open with the buffer intact.
  for (TField* f : m_fields.m_list)
    if (f->Required() && m_editBuffer[size_t(f->Index())].kind == CellKind::Null)
      DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayName()));
  Rec& rec = *CurrentRec();
  const int n = m_store->columns();
  const bool inserting = m_state == dsInsert;
  const bool changed = inserting || !sameCells(*m_store, rec.cur, m_editBuffer.data(), n);
  if (changed && !m_cachedUpdates) {
    // Written at once: the record stays as it was when the write fails.
    Cell* saved = rec.cur;
    Cell* savedOld = rec.old;
    // For the write the edit buffer stands in as the new row and the stored row as the old one,
    // which is where Scrolled finds both sets of values.
    rec.old = inserting ? nullptr : rec.cur;
    rec.cur = m_editBuffer.data();
    try {
      WriteThrough(rec, inserting ? ukInsert : ukModify);
    } catch (...) {
      rec.cur = saved;
      rec.old = savedOld;
      throw;
    }
    // The stored row takes the values over by copy, because FinishEdit clears the buffer that
    // rec.cur pointed at.
    rec.cur = saved;
    rec.old = nullptr;
    std::copy(m_editBuffer.begin(), m_editBuffer.end(), rec.cur);
    rec.status = usUnmodified;
  } else if (changed) {
    // The first cached change sets the fetched row aside as old and gives the record a new one.
    // Later changes overwrite that new row, so old keeps the fetched values; an inserted record
    // has no old row and is overwritten directly.
    if (rec.status == usUnmodified) {
      rec.old = rec.cur;
      rec.cur = m_store->copyRow(m_editBuffer.data());
      rec.status = usModified;
    } else {
      std::copy(m_editBuffer.begin(), m_editBuffer.end(), rec.cur);
    }
    if (!rec.logged) {
      rec.logged = true;
      m_changes.push_back(&rec);
    }
  }
  FinishEdit();
  if (AfterPost) AfterPost(*this);
}

void TDataSet::FinishEdit() {
  // The state must change before Scrolled runs, or reads would be pointed at the cleared buffer.
  m_state = dsBrowse;
  m_editBuffer.clear();
  m_recordModified = false;
  ResetBlobFlags();
  Scrolled();
  Notify(Change::State);
}

void TDataSet::Cancel() {
  CheckActive();
  if (m_state != dsEdit && m_state != dsInsert) return;
  if (BeforeCancel) BeforeCancel(*this);
  // InsertAt has already put the record in both lists, so it is taken out again. The cursor keeps
  // its index and so lands on the record that followed, or on the last one when none did.
  if (m_state == dsInsert) {
    Rec* rec = CurrentRec();
    m_visible.erase(m_visible.begin() + m_cursor);
    m_order.erase(std::find(m_order.begin(), m_order.end(), rec));
    if (m_cursor >= int(m_visible.size())) m_cursor = int(m_visible.size()) - 1;
    m_eof = m_visible.empty();
    m_bof = m_visible.empty();
  }
  FinishEdit();
  Notify(Change::DataSet);
  if (AfterCancel) AfterCancel(*this);
}

void TDataSet::Delete() {
  CheckActive();
  if (m_state == dsInsert) return Cancel();
  CheckNotEmpty();
  if (m_state == dsEdit) Cancel();
  CheckCanModify();
  if (BeforeDelete) BeforeDelete(*this);
  Rec* rec = CurrentRec();
  // WriteThrough raises when the write fails, before either list is touched, so the record then
  // stays where it was.
  if (!m_cachedUpdates) {
    WriteThrough(*rec, ukDelete);
    m_order.erase(std::find(m_order.begin(), m_order.end(), rec));
  } else if (rec->status == usInserted) {
    // This record exists only in memory, so nothing has to be deleted later: it leaves the master
    // order and the log as if it had not been inserted.
    m_order.erase(std::find(m_order.begin(), m_order.end(), rec));
    m_changes.erase(std::remove(m_changes.begin(), m_changes.end(), rec), m_changes.end());
    rec->logged = false;
  } else {
    // The record stays in m_order and keeps its old row, so CancelUpdates can bring it back in its
    // place with its earlier values.
    rec->status = usDeleted;
    if (!rec->logged) {
      rec->logged = true;
      m_changes.push_back(rec);
    }
  }
  m_visible.erase(m_visible.begin() + m_cursor);
  if (m_cursor >= int(m_visible.size())) m_cursor = int(m_visible.size()) - 1;
  m_eof = m_bof = m_visible.empty();
  ResetBlobFlags();
  Scrolled();
  Notify(Change::DataSet);
  if (AfterDelete) AfterDelete(*this);
  if (AfterScroll) AfterScroll(*this);
}

// --- cached updates ------------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool cached) {
  if (cached == m_cachedUpdates) return;
  if (Active()) {
    // A pending edit is posted first, still under the old setting, so it is part of what the check
    // for pending updates sees.
    CheckBrowseMode();
    if (!cached && UpdatesPending()) DatabaseError(QStringLiteral("Updates are pending"));
  }
  m_cachedUpdates = cached;
}

// Counts logged changes and also an open edit or insert with values set but not posted.
bool TDataSet::UpdatesPending() const {
  return Active() && (!m_changes.empty() || (m_state != dsBrowse && m_recordModified));
}

TUpdateStatus TDataSet::UpdateStatus() const {
  const Rec* rec = Active() ? CurrentRec() : nullptr;
  if (!rec) return usUnmodified;
  if (m_state == dsInsert) return usInserted;
  return rec->updateStatus();
}

// A handler takes precedence over the update object. The action starts as uaFail, so a handler
// that does not set it makes the update fail; uaSkip ends here just as uaApplied does.
void TDataSet::ApplyRecord(Rec& rec) {
  const TUpdateKind kind = rec.status == usInserted  ? ukInsert
                           : rec.status == usDeleted ? ukDelete
                                                     : ukModify;
  if (OnUpdateRecord) {
    TUpdateAction action = uaFail;
    OnUpdateRecord(*this, kind, action);
    if (action == uaApplied || action == uaSkip) return;
    if (action == uaAbort) Abort();
    DatabaseError(QStringLiteral("Update failed"));
  }
  if (!m_updateObject) DatabaseError(QStringLiteral("No update object to apply the updates"));
  m_updateObject->Apply(*this, kind);
}

// Writes one change now (no cached updates), with reads pointed at the record.
void TDataSet::WriteThrough(Rec& rec, TUpdateKind kind) {
  const uint8_t saved = rec.status;
  // ApplyRecord derives the kind of statement from the status, and Scrolled decides from it
  // whether old values exist, so the status is set for the write only. Success and failure both
  // restore it, and the caller settles the final one.
  rec.status = kind == ukInsert ? usInserted : kind == ukDelete ? usDeleted : usModified;
  m_applying = &rec;
  Scrolled();
  try {
    ApplyRecord(rec);
  } catch (...) {
    rec.status = saved;
    m_applying = nullptr;
    Scrolled();
    throw;
  }
  rec.status = saved;
  m_applying = nullptr;
  Scrolled();
}

// Writes the logged changes in the order they were first made but leaves the log as it is: after
// success the caller runs CommitUpdates, and without it another call would write the same changes
// again.
void TDataSet::ApplyUpdates() {
  CheckActive();
  CheckBrowseMode();
  if (m_changes.empty()) return;
  TDatabase* db = UpdateDatabase();
  // All or nothing: the changes go inside a transaction level of our own.
  const bool own = db && db->Connected();
  if (own) db->StartTransaction();
  try {
    // Walks a copy of the log, so code run during a write may change m_changes without upsetting
    // the loop.
    for (Rec* rec : std::vector<Rec*>(m_changes)) {
      m_applying = rec;
      Scrolled();
      ApplyRecord(*rec);
    }
    m_applying = nullptr;
    Scrolled();
    if (own) db->Commit();
  } catch (...) {
    m_applying = nullptr;
    Scrolled();
    if (own) {
      try {
        db->Rollback();
      } catch (const Exception&) {
        // the write's own error is the one worth reporting
      }
    }
    throw;
  }
}

// Accepts the logged changes as the new stored state without writing anything. Deleted records now
// leave m_order for good, and the old rows are let go, so CancelUpdates can no longer restore
// them.
void TDataSet::CommitUpdates() {
  CheckActive();
  CheckBrowseMode();
  for (Rec* rec : m_changes) {
    if (rec->status == usDeleted) m_order.erase(std::find(m_order.begin(), m_order.end(), rec));
    rec->status = usUnmodified;
    rec->old = nullptr;
    rec->logged = false;
  }
  m_changes.clear();
  Scrolled();
}

void TDataSet::RebuildVisible() {
  // Taken before the list is cleared, since the cursor is only an index into it. If that record is
  // gone, the cursor goes to the first one, or to -1 when none is left.
  Rec* current = CurrentRec();
  m_visible.clear();
  for (Rec* rec : m_order)
    if (rec->status != usDeleted) m_visible.push_back(rec);
  const auto it = std::find(m_visible.begin(), m_visible.end(), current);
  m_cursor = it != m_visible.end() ? int(it - m_visible.begin()) : (m_visible.empty() ? -1 : 0);
  m_eof = m_bof = m_visible.empty();
  ResetBlobFlags();
  Scrolled();
  Notify(Change::DataSet);
}

// Undoes everything since the last commit: inserted records go, modified ones get their old row
// back, and deleted ones reappear once their status is reset and RebuildVisible runs.
void TDataSet::CancelUpdates() {
  CheckActive();
  if (m_state == dsEdit || m_state == dsInsert) Cancel();
  for (Rec* rec : m_changes) {
    if (rec->status == usInserted) {
      m_order.erase(std::find(m_order.begin(), m_order.end(), rec));
    } else if (rec->old) {
      rec->cur = rec->old;
    }
    rec->old = nullptr;
    rec->status = usUnmodified;
    rec->logged = false;
  }
  m_changes.clear();
  RebuildVisible();
}

// Does for the current record alone what CancelUpdates does for all, but an open edit is only
// cancelled, which leaves earlier posted changes in place. A deleted record cannot be reverted
// here, as it cannot be current.
void TDataSet::RevertRecord() {
  CheckActive();
  if (m_state == dsEdit || m_state == dsInsert) return Cancel();
  Rec* rec = CurrentRec();
  if (!rec || rec->status == usUnmodified) return;
  if (rec->status == usInserted)
    m_order.erase(std::find(m_order.begin(), m_order.end(), rec));
  else if (rec->old)
    rec->cur = rec->old;
  rec->old = nullptr;
  rec->status = usUnmodified;
  rec->logged = false;
  m_changes.erase(std::remove(m_changes.begin(), m_changes.end(), rec), m_changes.end());
  RebuildVisible();
}

// --- data sources --------------------------------------------------------------------------

void TDataSet::AttachDataSource(TDataSource* source) {
  m_dataSources.emplace_back(source);
}

// Also drops entries whose source has been destroyed in the meantime.
void TDataSet::DetachDataSource(TDataSource* source) {
  m_dataSources.erase(
      std::remove_if(m_dataSources.begin(), m_dataSources.end(),
                     [&](const QPointer<TDataSource>& p) { return !p || p.data() == source; }),
      m_dataSources.end());
}

void TDataSet::EnableControls() {
  if (m_disableCount == 0) return;
  // Only the call that brings the count to zero notifies, and changes held back until then are
  // merged into one notice for the whole dataset. With a count of 2, the first call stays silent.
  if (--m_disableCount == 0 && m_pendingNotify) {
    m_pendingNotify = false;
    Notify(Change::DataSet);
  }
}

void TDataSet::Notify(Change change, TField* field) {
  if (m_dataSources.empty()) return;
  if (m_disableCount > 0) {
    m_pendingNotify = true;
    return;
  }
  // Delivering may attach, detach or destroy sources, so the loop runs over a copy, and a source
  // destroyed on the way turns null and is skipped.
  for (auto source : std::vector<QPointer<TDataSource>>(m_dataSources))
    if (source) source->Deliver(int(change), field);
}
