/*
 * Turns in-memory date-time numbers into the QDate and QTime values bound to statements,
 * recognises a key violation by constraint name, and wraps a write in commit or rollback. RunWrite
 * rolls back before it passes an error on, so a caller can catch the error, ask
 * IsUniqueViolationOf about it and go on using the same transaction.
 */
#include "KibDataSupport.h"

#include "CoreLog.h"
#include "FbDatabase.h"

#include <QDate>
#include <QTime>
#include <cmath>

TDateTime DatePart(TDateTime value) {
    return std::floor(value);
}

TDateTime TimePart(TDateTime value) {
    return value - std::floor(value);
}

QVariant DateParam(TDateTime value) {
    if (IsNoDateTime(value))
        return {};
    return QDateTimeFromDateTime(value).date();
}

QVariant TimeParam(TDateTime value) {
    if (IsNoDateTime(value))
        return {};
    // Only the fraction counts: a time field holds no day.
    const qint64 ms = std::llround(TimePart(value) * 86400000.0);
    // A time just short of midnight can round up to 86400000, which QTime treats as invalid, so
    // the cap makes it 23:59:59.999. Noon, 0.5, gives 43200000.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::min<qint64>(ms, 86399999)));
}

QVariant DateParam(const QVariant& fieldValue) {
    return fieldValue.isNull() ? QVariant() : DateParam(fieldValue.toDouble());
}

QVariant TimeParam(const QVariant& fieldValue) {
    return fieldValue.isNull() ? QVariant() : TimeParam(fieldValue.toDouble());
}

bool IsUniqueViolationOf(const EFbError& error, const QString& constraint) {
    if (!error.HasStatusCode(kFbUniqueKeyViolation))
        return false;
    // The name must stand alone: PK_JEB_VKD_ARTICLE is not PK_JEB_VKD_ARTICLE_TAG.
    const QString text = error.Message();
    qsizetype at = text.indexOf(constraint, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        const qsizetype end = at + constraint.size();
        const bool nameEnds =
            end >= text.size() || !(text[end].isLetterOrNumber() || text[end] == u'_');
        if (nameEnds)
            return true;
        // The search goes on behind a longer name, so the exact name is still found when it comes
        // later in the same message.
        at = text.indexOf(constraint, end, Qt::CaseInsensitive);
    }
    return false;
}

bool IsUniqueViolationOf(const std::exception& error, const QString& constraint) {
    const auto* fb = dynamic_cast<const EFbError*>(&error);
    return fb && IsUniqueViolationOf(*fb, constraint);
}

void RunWrite(TFbConnection& connection, const std::function<void()>& write, bool commit) {
    try {
        write();
        if (commit)
            connection.Transaction().CommitRetaining();
    } catch (...) {
        try {
            connection.Transaction().RollbackRetaining();
        } catch (const std::exception& e) {
            // The write's own error is the one to report.
            qCWarning(lcCore) << "rolling back a failed write failed too:" << e.what();
        }
        throw;
    }
}
