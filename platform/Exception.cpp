#include "Exception.h"

Exception::Exception(QString message, QString className)
    : message_(std::move(message)), className_(std::move(className)), utf8_(message_.toUtf8()) {}

QString ExceptionMessage(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

QString ExceptionClassName(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e))
        return own->ClassName();
    return QStringLiteral("Exception");
}

QString CurrentExceptionText() {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return {};
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return ExceptionClassName(e) + QStringLiteral(": ") + ExceptionMessage(e);
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

QString CalledFromText(const QString& where, const QString& details) {
    return QStringLiteral("Called from: %1\r\nError Details: %2").arg(where, details);
}

void RaiseCalledFrom(const QString& where, const std::exception& e) {
    throw Exception(CalledFromText(where, ExceptionMessage(e)), ExceptionClassName(e));
}
