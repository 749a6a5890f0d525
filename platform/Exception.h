#pragma once

#include <QString>
#include <exception>

// Base of every failure raised inside a deliverable. The class name travels
// with the message because status records report both.
class Exception : public std::exception {
public:
    explicit Exception(QString message, QString className = QStringLiteral("Exception"));

    [[nodiscard]] const QString& Message() const noexcept { return message_; }
    [[nodiscard]] const QString& ClassName() const noexcept { return className_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QString className_;
    QByteArray utf8_;
};

#define TARNWICK_DECLARE_EXCEPTION(Name, Base)                                    \
    class Name : public Base {                                                    \
    public:                                                                       \
        explicit Name(QString message, QString className = QStringLiteral(#Name)) \
            : Base(std::move(message), std::move(className)) {}                   \
    }

TARNWICK_DECLARE_EXCEPTION(EConvertError, Exception);
TARNWICK_DECLARE_EXCEPTION(EIntfCastError, Exception);
TARNWICK_DECLARE_EXCEPTION(EOSError, Exception);
TARNWICK_DECLARE_EXCEPTION(EJebAbortException, Exception);

// The message of any exception, for handlers that catch everything.
[[nodiscard]] QString ExceptionMessage(const std::exception& e);
[[nodiscard]] QString ExceptionClassName(const std::exception& e);
// The message of the exception being handled, for catch (...): its class
// name and message, or "unknown exception" for one not derived from
// std::exception. Empty outside a handler.
[[nodiscard]] QString CurrentExceptionText();

// "Called from: %s\r\nError Details: %s", the form of a handler that re-raises.
[[nodiscard]] QString CalledFromText(const QString& where, const QString& details);
[[noreturn]] void RaiseCalledFrom(const QString& where, const std::exception& e);
