#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "db/FieldType.h"
#include "db/TField.h"
#include "rtl/Variant.h"

class TDatabase;
class TDataSource;
class TDataSetUpdateObject;

namespace db::detail {
class RecordStore;
struct Rec;
struct Cell;
}  // namespace db::detail

// A record of a dataset, valid until the dataset is closed; survives inserts and deletes of
// other records.
struct TBookmark {
  uint64_t generation = 0;
  int64_t id = -1;
  bool IsNull() const { return id < 0; }
  friend bool operator==(const TBookmark&, const TBookmark&) = default;
};

// Records held in memory with a cursor, the states browse/edit/insert, events and cached
// updates. Descendants fill the records when the dataset opens.
class TDataSet : public QObject {
  Q_OBJECT

 public:
  using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
  using TUpdateRecordEvent = std::function<void(TDataSet&, TUpdateKind, TUpdateAction&)>;

  explicit TDataSet(QObject* owner = nullptr);
  ~TDataSet() override;

  // Opening and closing. Closing drops the records, pending cached updates included.
  void Open();
  void Close();
  bool Active() const { return m_state != dsInactive; }
  void SetActive(bool active) { active ? Open() : Close(); }
  TDataSetState State() const { return m_state; }

  // Fields (valid while open; pointers stay good across a reopen of the same columns).
  TFields& Fields() { return m_fields; }
  const TFields& Fields() const { return m_fields; }
  int FieldCount() const { return m_fields.Count(); }
  TField* FindField(const QString& name) const { return m_fields.FindField(name); }
  TField& FieldByName(const QString& name) const;
  Variant FieldValues(const QString& name) const { return FieldByName(name).AsVariant(); }

  // Cursor.
  bool IsEmpty() const;
  int RecordCount() const;
  int RecNo() const;  // from 1; 0 when empty
  void SetRecNo(int recNo);
  bool Eof() const { return m_eof; }
  bool Bof() const { return m_bof; }
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);  // rows actually moved

  // Finds the first record whose key fields ("A;B") equal the values (an array for several
  // fields) and makes it current; false leaves the cursor where it was.
  bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = 0);
  // The result fields' values of the first record matching the key, without moving; Null when
  // none matches.
  Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);

  // Reading any record without moving the cursor (grids paint rows they do not visit). The
  // current record reads with its pending edit.
  Variant ValueAt(int recNo, const TField& field) const;
  QString DisplayTextAt(int recNo, const TField& field) const;

  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark& bookmark);  // raises "Record not found" for a stale one
  bool BookmarkValid(const TBookmark& bookmark) const;
  void FreeBookmark(TBookmark&) {}

  // Editing. Edit is a no-op while editing or inserting; Post in browse mode does nothing.
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  bool Modified() const { return m_recordModified; }
  bool CanModify() const;
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  void CheckBrowseMode();  // posts a pending edit or insert

  // Cached updates: edits stay in memory until ApplyUpdates writes them through the update
  // object (or OnUpdateRecord). ApplyUpdates writes all or nothing and keeps the cache on
  // failure; CommitUpdates then clears the cache, CancelUpdates undoes every change.
  bool CachedUpdates() const { return m_cachedUpdates; }
  void SetCachedUpdates(bool cached);
  bool UpdatesPending() const;
  // Records with a cached change not yet applied.
  int PendingUpdateCount() const { return int(m_changes.size()); }
  void ApplyUpdates();
  void CommitUpdates();
  void CancelUpdates();
  void RevertRecord();  // undoes the pending change of the current record
  TUpdateStatus UpdateStatus() const;
  TDataSetUpdateObject* UpdateObject() const;
  void SetUpdateObject(TDataSetUpdateObject* updateObject);

  // Controls linked through data sources are not told about changes until the last
  // EnableControls.
  void DisableControls() { ++m_disableCount; }
  void EnableControls();
  bool ControlsDisabled() const { return m_disableCount > 0; }

  // The database that statements of the update object run on; none for a plain dataset.
  virtual TDatabase* UpdateDatabase() { return nullptr; }

  // Bytes held for the records (cells, texts, blobs), for the memory figures.
  size_t MemoryUsed() const;

  // Events, as the class library names them. An exception from a Before event aborts the
  // operation.
  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
  TDataSetNotifyEvent OnNewRecord;
  TUpdateRecordEvent OnUpdateRecord;

 protected:
  // Descendants fill the store: call BeginLoad with the columns, then append rows with
  // LoadRow / the store, and EndLoad.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}

  struct ColumnDef {
    QString name;
    TFieldType type = ftUnknown;
    int size = 0;
  };
  db::detail::RecordStore& BeginLoad(const std::vector<ColumnDef>& columns);
  void AddLoadedRow(db::detail::Cell* cells);
  void SetFieldType(int index, TFieldType type);  // refines a column's type after loading
  void CheckActive() const;
  [[noreturn]] void DatabaseError(const QString& message) const;

 private:
  friend class TField;
  friend class TDataSource;
  friend class TDataSetUpdateObject;

  const db::detail::Cell& CurrentCell(int index) const;
  const db::detail::Cell& CellAt(int recNo, const TField& field) const;
  const db::detail::Cell* OldCell(int index) const;
  void StoreCell(TField& field, const db::detail::Cell& cell);
  db::detail::RecordStore& Store() const { return *m_store; }

  db::detail::Rec* CurrentRec() const;
  void SetCursor(int index);  // with BeforeScroll/AfterScroll
  void Scrolled();
  void ResetBlobFlags();
  void CheckCanModify() const;
  void CheckNotEmpty() const;
  void FinishEdit();
  void InsertAt(int index);
  void RebuildVisible();
  void ApplyRecord(db::detail::Rec& rec);
  void WriteThrough(db::detail::Rec& rec, TUpdateKind kind);
  int FindRecord(const QString& keyFields, const Variant& keyValues, TLocateOptions options) const;

  void AttachDataSource(TDataSource* source);
  void DetachDataSource(TDataSource* source);
  enum class Change { DataSet, Record, Scroll, State };
  void Notify(Change change, TField* field = nullptr);

  TDataSetState m_state = dsInactive;
  TFields m_fields;
  std::vector<std::unique_ptr<TField>> m_ownedFields;  // current and retired fields
  std::unique_ptr<db::detail::RecordStore> m_store;
  std::vector<db::detail::Rec*> m_order;    // every record, deleted ones still pending
  std::vector<db::detail::Rec*> m_visible;  // what the cursor walks
  std::vector<db::detail::Rec*> m_changes;  // pending changes, in the order made
  std::vector<db::detail::Cell> m_editBuffer;
  const db::detail::Cell* m_readRow = nullptr;     // the cells reads come from
  const db::detail::Cell* m_readOldRow = nullptr;  // ... and their old values
  db::detail::Rec* m_applying = nullptr;
  int m_cursor = -1;
  bool m_eof = true;
  bool m_bof = true;
  bool m_recordModified = false;
  bool m_cachedUpdates = false;
  bool m_readOnly = false;
  bool m_fieldModified = false;  // a field's Modified may be set: ResetBlobFlags has work
  uint64_t m_generation = 0;
  int m_disableCount = 0;
  bool m_pendingNotify = false;
  QPointer<TDataSetUpdateObject> m_updateObject;
  std::vector<QPointer<TDataSource>> m_dataSources;
};
