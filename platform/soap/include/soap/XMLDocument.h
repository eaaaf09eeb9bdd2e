#pragma once

#include "soap/TypeInfo.h"

#include <QString>

#include <memory>

// Counted reference to an XML document held as a whole (schema content). Copies share the
// document; the last reference releases it. Never freed as an object by its holder.
class IXMLDocument {
 public:
  IXMLDocument() = default;  // no document
  static IXMLDocument FromXML(const QString& xml);

  bool IsNull() const { return !m_doc; }
  explicit operator bool() const { return bool(m_doc); }
  long RefCount() const { return m_doc.use_count(); }

  QString XML() const;
  void SetXML(const QString& xml);  // creates the document when there is none

  friend bool operator==(const IXMLDocument& a, const IXMLDocument& b) {
    return a.m_doc == b.m_doc;
  }

 private:
  struct Document {
    QString xml;
  };
  std::shared_ptr<Document> m_doc;
};

namespace soap {
inline const TypeInfo& soapTypeInfo(const IXMLDocument*) {
  return XsXMLDocument;
}
}  // namespace soap
