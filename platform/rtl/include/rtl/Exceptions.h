#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The class library's exception family. Failures are reported only through these.
class Exception : public std::exception {
 public:
  explicit Exception(QString message = {});
  ~Exception() override;

  const char* what() const noexcept override;
  virtual QString ClassName() const { return QStringLiteral("Exception"); }

  QString Message;

 private:
  mutable QByteArray m_what;
};

// Silent: callers unwind without showing anything.
class EAbort : public Exception {
 public:
  explicit EAbort(QString message = QStringLiteral("Operation aborted"));
  QString ClassName() const override { return QStringLiteral("EAbort"); }
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// Engine text in Message; the statement that failed in TechnicalDetail.
class EDatabaseError : public Exception {
 public:
  explicit EDatabaseError(QString message = {}, QString technicalDetail = {});
  QString ClassName() const override { return QStringLiteral("EDatabaseError"); }

  QString TechnicalDetail;
};

[[noreturn]] void Abort();
