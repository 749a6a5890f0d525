#include "KibForumSite.h"

#include "JebLibUtils.h"

QString TKibForumSite::DecodePage(const QByteArray& bytes) const {
    return TJebLibUtils::RawToStringByEncoding(bytes, pageEncoding_);
}

bool TKibForumSite::Fail(const QString& message) {
    SetFailure(CodeServerAnswer, QStringLiteral("EJebServerError"), message);
    return false;
}

void TKibForumSite::ReportProgress(int32_t percent) {
    if (percent == 0 || percent == 100 || percent > progressValue_)
        Progress(percent);
}
