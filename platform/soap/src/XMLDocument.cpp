/*
 * Holds XML text in a Document that the first SetXML creates; until then XML returns an empty
 * string.
 */
#include "soap/XMLDocument.h"

IXMLDocument IXMLDocument::FromXML(const QString& xml) {
  IXMLDocument d;
  d.SetXML(xml);
  return d;
}

QString IXMLDocument::XML() const {
  return m_doc ? m_doc->xml : QString();
}

void IXMLDocument::SetXML(const QString& xml) {
  if (!m_doc) m_doc = std::make_shared<Document>();
  m_doc->xml = xml;
}
