#include "rtl/Exceptions.h"

#include <utility>

Exception::Exception(QString message) : Message(std::move(message)) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
  // Message is public and may change after construction.
  m_what = Message.toUtf8();
  return m_what.constData();
}

EAbort::EAbort(QString message) : Exception(std::move(message)) {}

EDatabaseError::EDatabaseError(QString message, QString technicalDetail)
    : Exception(std::move(message)), TechnicalDetail(std::move(technicalDetail)) {}

void Abort() {
  throw EAbort();
}
