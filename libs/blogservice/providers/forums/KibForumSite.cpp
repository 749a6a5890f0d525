#include "KibForumSite.h"

#include "JebLibUtils.h"

#include <QFile>

#include <algorithm>

bool TKibForumSite::EnterBlog(const TVeyCBACustomHostInfoRec& host, const QString& blogId) {
    if (!Login(host))
        return false;
    host_ = host;
    blogIdText_ = blogId;
    return true;
}

bool TKibForumSite::OpenUpload(QFile& file) {
    if (file.open(QIODevice::ReadOnly))
        return true;
    SetFailure(11, QStringLiteral("EJebStreamError"),
               QStringLiteral("The file %1 cannot be read").arg(file.fileName()));
    return false;
}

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

void TKibForumSite::ReadRecentPages(const std::function<QString(int number)>& page,
                                    const std::function<bool()>& full) {
    QByteArray bytes;
    const bool first = HttpGetText(page(1), bytes);
    ReportProgress(20);
    if (!first)
        return;
    ParseHTMLText(DecodePage(bytes));
    if (full())
        pageCount_ = 0;
    // The count comes from the site: the shared loop bounds it and stops at a
    // page that adds nothing.
    ReadListPages(
        pageCount_, [this] { return recent_.Posts.size(); }, full,
        [&](int32_t number) {
            if (!HttpGetText(page(number), bytes))
                return false;
            ParseHTMLText(DecodePage(bytes));
            return true;
        },
        [this](int32_t number, int32_t pages) { ReportProgress(20 + (number * 70) / pages); });
}

bool TKibForumSite::TrimRecent(int32_t count) {
    if (recent_.Posts.size() < count)
        return false;
    recent_.Posts.resize(std::max(count, 0));
    return true;
}
