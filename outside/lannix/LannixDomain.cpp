/*
 * Gives the domain objects their common error handling and the helpers that several of them need.
 * An operation passes its work to Run, which hands it to the session and turns a standard
 * exception into a filled Result.
 */
#include "LannixDomain.h"

#include "FbDatabase.h"
#include "LannixQuery.h"
#include "LannixSession.h"

#include <QDate>
#include <QTime>

void FailResult(TJovExecResultRec& Result, const std::exception& e) {
    Result.Result = 1;
    Result.Error.ErrorCode = 0;
    // Only database errors carry a code; for others it stays 0, so Result.Result is what tells
    // failure.
    if (const auto* fb = dynamic_cast<const EFbError*>(&e))
        Result.Error.ErrorCode = static_cast<int32_t>(fb->SqlCode());
    Result.Error.ErrorMessage = ExceptionMessage(e);
    Result.Error.ErrorDetails = ExceptionClassName(e);
}

void TLannixDomain::Run(TJovExecResultRec& Result,
                        const std::function<void(TFbConnection&)>& work) {
    // Resets a record the caller may be reusing, so success leaves no old error in it.
    Result = TJovExecResultRec{};
    try {
        session_->Run(work);
    } catch (const std::exception& e) {
        FailResult(Result, e);
    }
}

bool TLannixDomain::Run(const std::function<void(TFbConnection&)>& work) {
    TJovExecResultRec result;
    Run(result, work);
    return result.Result == 0;
}

const QString& TLannixDomain::PassKey() const {
    return session_->PassKey();
}

TDateTime DateOf(const QVariant& value) {
    if (value.isNull())
        return NoDateTime;
    const QDate d = value.toDate();
    return EncodeDateTime(d.year(), d.month(), d.day());
}

TDateTime TimeOf(const QVariant& value) {
    if (value.isNull())
        return NoDateTime;
    // The time as a fraction of a day: noon is 43200000 / 86400000 = 0.5.
    return value.toTime().msecsSinceStartOfDay() / 86400000.0;
}

void MarkArticleShared(TFbConnection& c, int32_t articleId, TDateTime at, bool published) {
    TFbQuery q(c);
    // The coalesce keeps the first shared time once set, while the last one moves with each call.
    RunQuery(q,
             QStringLiteral(
                 "update JEB_VKD_ARTICLE set CVKDAR_PUB_DATETIME = coalesce(CVKDAR_PUB_DATETIME, "
                 ":AT), CVKDAR_LAST_PUB_DATETIME = :AT") +
                 QLatin1String(published ? ", CVKDAR_PUBLISH_STATUS = 2" : "") +
                 QStringLiteral(" where CVKDAR_ID = :ID"),
             {{"AT", QDateTimeFromDateTime(at)}, {"ID", articleId}});
}
