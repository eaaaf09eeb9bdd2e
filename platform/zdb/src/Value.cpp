#include "zdb/Value.h"

#include "Internal.h"

namespace zdb {

const char* fieldTypeName(FieldType t) {
  switch (t) {
    case FieldType::String:
      return "String";
    case FieldType::Integer:
      return "Integer";
    case FieldType::Float:
      return "Float";
    case FieldType::Date:
      return "Date";
    case FieldType::Blob:
      return "Blob";
    case FieldType::Memo:
      return "Memo";
    case FieldType::Unknown:
      break;
  }
  return "Unknown";
}

namespace {
struct BlobTag {
  QByteArray bytes;
};
}  // namespace

}  // namespace zdb

Q_DECLARE_METATYPE(zdb::BlobTag)

namespace zdb {

QVariant blobValue(const QByteArray& bytes) {
  return QVariant::fromValue(BlobTag{bytes});
}

bool blobFromVariant(const QVariant& v, QByteArray* out) {
  if (v.metaType() != QMetaType::fromType<BlobTag>()) return false;
  *out = v.value<BlobTag>().bytes;
  return true;
}

}  // namespace zdb
