#include "VeySiteRedirectPost.h"

#include "CodePage.h"

#include <QBuffer>

bool TVeySiteRedirectPost::PostRedirected(const QString& url, QIODevice& body, QByteArray& answer) {
    lastURL_.clear();
    Caller().SetHandleRedirects(false);
    (void)HttpPostStream(url, body, false, answer);
    Caller().SetHandleRedirects(true);
    return TakeRedirect();
}

bool TVeySiteRedirectPost::TakeRedirect() {
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (status.Success || status.ErrorCode != CodeRedirected)
        return false;
    SetStatusNow(TVeyExecutionStatusRec{});
    return true;
}

bool TVeySiteRedirectPost::GetRedirected(const QString& url, QByteArray& answer) {
    lastURL_.clear();
    Caller().SetHandleRedirects(false);
    (void)HttpGetText(url, answer);
    Caller().SetHandleRedirects(true);
    return TakeRedirect();
}

bool TVeySiteRedirectPost::PostTextRedirected(const QString& url, const QString& body,
                                              QByteArray& answer) {
    QBuffer stream;
    stream.setData(EncodeToCodePage(body));
    stream.open(QIODevice::ReadOnly);
    return PostRedirected(url, stream, answer);
}
