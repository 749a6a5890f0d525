#include "JebMicroBlogApi.h"

#include "Exception.h"
#include "JebDownloadIntf.h"
#include "KibLibraryGetters.h"
#include "KibMicroBlogCommonApi.h"
#include "KibMicroBlogGeneralApi.h"
#include "KibMicroBlogOAuthApi.h"
#include "QuissetLog.h"

#include <QSaveFile>

namespace {

constexpr uint8_t NoServiceCode = 128;

}  // namespace

TJebMicroBlogApi::~TJebMicroBlogApi() {
    Cancel();
    implementation_.reset();
}

bool TJebMicroBlogApi::IsCancelled() {
    return implementation_ ? implementation_->IsCancelled() : true;
}

bool TJebMicroBlogApi::Cancel() {
    if (implementation_)
        implementation_->Cancel();
    return true;
}

void TJebMicroBlogApi::SetServiceType(int32_t serviceType) {
    if (KibMBProtocolQuirks(serviceType).OAuth)
        implementation_ = IPtr<IKibMicroBlogCommonApi>(MakeInterfaced<TKibMicroBlogOAuthApi>());
    else
        implementation_ = IPtr<IKibMicroBlogCommonApi>(MakeInterfaced<TKibMicroBlogGeneralApi>());
    implementation_->SetEncoding(GetEncoding());
    implementation_->SetServiceType(serviceType);
}

void TJebMicroBlogApi::SetUserInfo(const TKibMicroBlogUserInfoRec& info) {
    if (implementation_)
        implementation_->SetUserInfo(info);
}

void TJebMicroBlogApi::SetOAuthInfo(const TKibMicroBlogOAuthInfoRec& info) {
    if (implementation_)
        implementation_->SetOAuthInfo(info);
}

void TJebMicroBlogApi::SetCustomUserInfo(const TKibMicroBlogCustomUserInfoRec& info) {
    if (implementation_)
        implementation_->SetCustomUserInfo(info);
}

bool TJebMicroBlogApi::BeginForward() {
    ResetStatus();
    if (!implementation_) {
        SetStatusNow(TVeyExecutionStatusRec{false, NoServiceCode,
                                            QStringLiteral("JebUnSupportedMethod"),
                                            QStringLiteral("No micro-blog service type is set.")});
        return false;
    }
    implementation_->SetUseProxy(ActiveProxy());
    implementation_->SetOnProgress(GetOnProgress());
    return true;
}

void TJebMicroBlogApi::EndForward() {
    TVeyExecutionStatusRec status;
    implementation_->GetExecutionStatus(status);
    SetStatusNow(status);
}

void TJebMicroBlogApi::DownloadFile(const QString& url, const QString& fileName) {
    TVeyExecutionStatusRec status;
    try {
        IPtr<IJebDownloadSourceCode> download;
        GetSourceCode(download);
        // Written under a temporary name and renamed at the end, so that a
        // failed download leaves no file behind.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            throw Exception(
                QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()),
                QStringLiteral("EFCreateError"));
        download->DownloadToStream(url, &file, status, 0);
        if (status.Success && !file.commit())
            status = TVeyExecutionStatusRec{false, 11, QStringLiteral("EJebStreamError"),
                                            file.errorString()};
    } catch (const std::exception& e) {
        qCWarning(lcQuisset) << "a download could not start:" << ExceptionMessage(e);
        status = TVeyExecutionStatusRec{false, 0, ExceptionClassName(e), ExceptionMessage(e)};
    }
    SetStatusNow(status);
}

void TJebMicroBlogApi::PrepareLogin(TKibMicroBlogPrepareLoginResultRec& result) {
    if (!BeginForward())
        return;
    implementation_->PrepareLogin(result);
    EndForward();
}

void TJebMicroBlogApi::Login(const TKibMicroBlogLoginInfoRec& info,
                             TKibMicroBlogLoginResultRec& result) {
    if (!BeginForward())
        return;
    const TKibMicroBlogLoginInfoRec copy = info;
    implementation_->Login(copy, result);
    EndForward();
}

// Each operation works on a copy of the request, so that the caller's
// record cannot change under a running request.
#define KIB_MB_FORWARD(name, Request, Result)                             \
    void TJebMicroBlogApi::name(const Request& request, Result& result) { \
        if (!BeginForward())                                              \
            return;                                                       \
        const Request copy = request;                                     \
        implementation_->name(copy, result);                              \
        EndForward();                                                     \
    }

KIB_MB_OPERATIONS(KIB_MB_FORWARD)

#undef KIB_MB_FORWARD
