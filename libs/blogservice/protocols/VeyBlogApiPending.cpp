#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

#include <QSaveFile>
#include <QUrl>

using VeyRpc::S;

// Downloads of site and alert icons: a plain GET through the client's HTTP
// caller, with the client's proxy, time-outs and cancel.

void TVeyBlogApi::DownloadFileA(const QString& url, QString& localFileName) {
    if (localFileName.isEmpty()) {
        Operation([&] { SetError(S("EJebStreamError"), S("No file to download into.")); });
        return;
    }
    // Written aside and put in place only when complete: callers take an
    // existing file for a downloaded one.
    QSaveFile file(localFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Operation([&] {
            SetError(S("EJebStreamError"),
                     S("Cannot write %1: %2").arg(localFileName, file.errorString()));
        });
        return;
    }
    DownloadFileB(url, &file);
    TVeyExecutionStatusRec status;
    GetExecutionStatus(status);
    if (!status.Success) {
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        Operation([&] {
            SetError(S("EJebStreamError"),
                     S("Cannot write %1: %2").arg(localFileName, file.errorString()));
        });
}

void TVeyBlogApi::DownloadFileB(const QString& url, QIODevice* stream) {
    Operation([&] {
        if (!stream) {
            SetError(S("EJebStreamError"), S("No stream to download into."));
            return;
        }
        auto http = caller_.NewHTTPCaller();
        http->SetCancelToken(cancelToken_);
        http->SetProxy(HttpProxy(QUrl(url).scheme().compare(S("https"), Qt::CaseInsensitive) == 0));
        http->SetConnectTimeout(connectTimeout_);
        http->SetReadTimeout(readTimeout_);
        if (!http->Get(url, stream)) {
            TVeyExecutionStatusRec failure;
            http->GetLastError(failure);
            SetExecutionStatus(failure, failure.ErrorClass, failure.ErrorMessage);
            return;
        }
        // The caller also lets other answers without an error status pass;
        // only a 2xx answer carries the file.
        const int32_t code = http->GetResponseCode();
        if (code < 200 || code > 299)
            SetError(S("EJebHTTPError"), S("The download answered HTTP %1.").arg(code));
    });
}
