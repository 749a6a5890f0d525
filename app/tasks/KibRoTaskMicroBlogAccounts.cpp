// The sign-in and check of a micro-blog account through the micro-blog
// manager, and the sign-in's completions on the way to the windows.

#include "KibRoTaskError.h"
#include "KibRoTaskManager_p.h"
#include "KibRoTaskMessages.h"

int32_t TdmRoTaskManager::PrepareMicroBlogLogin(int32_t hostId,
                                                const TKibMicroblogAccountInfoRec& account) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogPrepareLoginRec request;
    request.HostId = hostId;
    request.Account = account;
    return state_->MicroBlogManager->PrepareLogin(request);
}

int32_t TdmRoTaskManager::MicroBlogLogin(int32_t hostId, const TKibMicroblogAccountInfoRec& account,
                                         const QString& requestToken,
                                         const QString& requestTokenSecret,
                                         const QString& verifier) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogLoginRec request;
    request.HostId = hostId;
    request.Account = account;
    request.RequestToken = requestToken;
    request.RequestTokenSecret = requestTokenSecret;
    request.Verifier = verifier;
    return state_->MicroBlogManager->Login(request);
}

int32_t TdmRoTaskManager::VerifyMicroBlogAccount(int32_t hostId,
                                                 const TKibMicroblogAccountInfoRec& account) {
    if (!state_->MicroBlogManager)
        return 0;
    TVeyMicroBlogVerifyAccountRec request;
    request.HostId = hostId;
    request.Account = account;
    return state_->MicroBlogManager->VerifyAccount(request);
}

void LibMicroBlogPrepareLoginComplete(TdmRoTaskManager& m,
                                      const TVeyMicroBlogPrepareLoginCompleteRec& r) {
    TKibRoTaskMicroBlogLoginInfoRec result;
    SetAccountCompletion(result, r);
    if (r.Header.Status.Success) {
        result.Token = r.RequestToken;
        result.TokenSecret = r.RequestTokenSecret;
        result.AuthorizeURL = r.AuthorizeURL;
    }
    (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_PREPARE_LOGIN_COMPLETE,
                      reinterpret_cast<WPARAM>(&result), 0);
}

void LibMicroBlogLoginComplete(TdmRoTaskManager& m, const TVeyMicroBlogLoginCompleteRec& r) {
    TKibRoTaskMicroBlogLoginInfoRec result;
    SetAccountCompletion(result, r);
    if (r.Header.Status.Success) {
        result.Token = r.AccessToken;
        result.TokenSecret = r.AccessTokenSecret;
    }
    (void)SendMessage(m.Handle(), WM_KIB_MICROBLOG_LOGIN_COMPLETE,
                      reinterpret_cast<WPARAM>(&result), 0);
}
