#pragma once

#include "hostapi/RDprint.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// The host's freight-bill list form as the freight-bill entry points see it. The form and its
// components belong to the host (its own copy of the platform layers), so the plug-in reaches
// them only through these virtual operations, never through the host's class layouts, and a
// failure inside the host arrives as hostapi::HostError, never as the host's own exception.
namespace hostapi {

struct __attribute__((visibility("default"))) HostError {
  QString message;
  bool database = false;  // raised by a dataset or the database
};

// A row of the list query, as the grid's selection keeps it.
struct Bookmark {
  std::uint64_t generation = 0;
  std::int64_t id = -1;
};

class Query {
 public:
  virtual void Close() = 0;
  virtual void Open() = 0;
  virtual bool IsEmpty() const = 0;
  virtual void GotoBookmark(const Bookmark& bookmark) = 0;
  virtual void SetParamAsString(const QString& name, const QString& value) = 0;
  virtual void SetParamAsFloat(const QString& name, double value) = 0;
  virtual void SetParamAsDateTime(const QString& name, double value) = 0;
  // Fields of the current row; a missing field raises the dataset's error naming it.
  virtual bool FieldIsNull(const QString& name) const = 0;
  virtual QString FieldAsString(const QString& name) const = 0;  // null: empty
  virtual double FieldAsFloat(const QString& name) const = 0;    // null: 0
  virtual int FieldAsInteger(const QString& name) const = 0;     // null: 0

 protected:
  ~Query() = default;
};

class MultiSelectGrid {
 public:
  // The selected rows in selection order.
  virtual int SelectedCount() const = 0;
  virtual Bookmark SelectedRow(int index) const = 0;

 protected:
  ~MultiSelectGrid() = default;
};

class CheckBox {
 public:
  virtual bool Checked() const = 0;

 protected:
  ~CheckBox() = default;
};

class LookupComboBox {
 public:
  virtual QVariant KeyValue() const = 0;  // invalid when nothing is chosen

 protected:
  ~LookupComboBox() = default;
};

class DateEdit {
 public:
  virtual double Date() const = 0;  // days since 1899-12-30

 protected:
  ~DateEdit() = default;
};

}  // namespace hostapi

// The components of the host's form that the plug-ins use, by their names on the form.
class TF_Fretes_CTRC {
 public:
  virtual hostapi::Query* Q_Fretes() = 0;
  virtual hostapi::Query* Q_PropriedadeRural() = 0;
  virtual hostapi::MultiSelectGrid* DBGrid1() = 0;
  virtual hostapi::RDprint* RDprint1() = 0;
  virtual hostapi::CheckBox* cbPendentes() = 0;
  virtual hostapi::CheckBox* cbImpressos() = 0;
  virtual hostapi::CheckBox* cbCancelados() = 0;
  virtual hostapi::LookupComboBox* DBLookupComboBox1() = 0;
  virtual hostapi::DateEdit* edtDataInicial() = 0;
  virtual hostapi::DateEdit* edtDataFinal() = 0;

 protected:
  ~TF_Fretes_CTRC() = default;
};
