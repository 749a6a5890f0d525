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

void TJebMicroBlogApi::GetPublicStatus(const TJebMBMicroBlogGetPublicStatusRec& request,
                                       TJebMBMicroBlogGetPublicStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetPublicStatusRec copy = request;
    implementation_->GetPublicStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetUserStatus(const TJebMBMicroBlogGetUserStatusRec& request,
                                     TJebMBMicroBlogGetUserStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetUserStatusRec copy = request;
    implementation_->GetUserStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                                    TJebMBMicroBlogUpdateStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogUpdateStatusRec copy = request;
    implementation_->UpdateStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                                         TJebMBMicroBlogVerifyCredentialsResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogVerifyCredentialsRec copy = request;
    implementation_->VerifyCredentials(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetFriendsStatus(const TJebMBMicroBlogGetFriendsStatusRec& request,
                                        TJebMBMicroBlogGetFriendsStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetFriendsStatusRec copy = request;
    implementation_->GetFriendsStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                                  TJebMBMicroBlogShowStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogShowStatusRec copy = request;
    implementation_->ShowStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::DestroyStatus(const TJebMBMicroBlogDestroyStatusRec& request,
                                     TJebMBMicroBlogDestroyStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogDestroyStatusRec copy = request;
    implementation_->DestroyStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::ShowUser(const TJebMBMicroBlogShowUserRec& request,
                                TJebMBMicroBlogShowUserResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogShowUserRec copy = request;
    implementation_->ShowUser(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                                  TJebMBMicroBlogGetFriendsResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetFriendsRec copy = request;
    implementation_->GetFriends(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                                    TJebMBMicroBlogGetFollowersResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetFollowersRec copy = request;
    implementation_->GetFollowers(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetFavorites(const TJebMBMicroBlogGetFavoritesRec& request,
                                    TJebMBMicroBlogGetFavoritesResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetFavoritesRec copy = request;
    implementation_->GetFavorites(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetReplies(const TJebMBMicroBlogGetRepliesRec& request,
                                  TJebMBMicroBlogGetRepliesResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetRepliesRec copy = request;
    implementation_->GetReplies(copy, result);
    EndForward();
}

void TJebMicroBlogApi::SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                                         TJebMBMicroBlogDirectMessagesResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogDirectMessagessRec copy = request;
    implementation_->SendDirectMessage(copy, result);
    EndForward();
}

void TJebMicroBlogApi::Search(const TJebMBMicroBlogSearchRec& request, QByteArray& answer) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogSearchRec copy = request;
    implementation_->Search(copy, answer);
    EndForward();
}

void TJebMicroBlogApi::GetSpecUserStatus(const TJebMBMicroBlogGetSpecUserStatusRec& request,
                                         TJebMBMicroBlogGetSpecUserStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetSpecUserStatusRec copy = request;
    implementation_->GetSpecUserStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                                         TJebMBMicroBlogGetDirectMessagesResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetDirectMessagesRec copy = request;
    implementation_->GetDirectMessages(copy, result);
    EndForward();
}

void TJebMicroBlogApi::DestroyDirectMessage(const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
                                            TJebMBMicroBlogDestroyDirectMessasgeResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogDestroyDirectMessasgeRec copy = request;
    implementation_->DestroyDirectMessage(copy, result);
    EndForward();
}

void TJebMicroBlogApi::FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                                        TJebMBMicroBlogFriendShipCreateResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogFriendShipCreateRec copy = request;
    implementation_->FriendShipCreate(copy, result);
    EndForward();
}

void TJebMicroBlogApi::FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                                         TJebMBMicroBlogFriendShipDestroyResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogFriendShipDestroyRec copy = request;
    implementation_->FriendShipDestroy(copy, result);
    EndForward();
}

void TJebMicroBlogApi::FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                                        TJebMBMicroBlogFriendShipExistsResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogFriendShipExistsRec copy = request;
    implementation_->FriendShipExists(copy, result);
    EndForward();
}

void TJebMicroBlogApi::FavoritesCreate(const TJebMBMicroBlogFavoritesCreateRec& request,
                                       TJebMBMicroBlogFavoritesCreateResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogFavoritesCreateRec copy = request;
    implementation_->FavoritesCreate(copy, result);
    EndForward();
}

void TJebMicroBlogApi::FavoritesDestroy(const TJebMBMicroBlogFavoritesDestroyRec& request,
                                        TJebMBMicroBlogFavoritesDestroyResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogFavoritesDestroyRec copy = request;
    implementation_->FavoritesDestroy(copy, result);
    EndForward();
}

void TJebMicroBlogApi::BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                                    TJebMBMicroBlogBlocksCreateResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogBlocksCreateRec copy = request;
    implementation_->BlocksCreate(copy, result);
    EndForward();
}

void TJebMicroBlogApi::BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                                     TJebMBMicroBlogBlocksDestroyResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogBlocksDestroyRec copy = request;
    implementation_->BlocksDestroy(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                                   TJebMBMicroBlogGetCommentsResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetCommentsRec copy = request;
    implementation_->GetComments(copy, result);
    EndForward();
}

void TJebMicroBlogApi::ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                                    TJebMBMicroBlogReplyCommentResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogReplyCommentRec copy = request;
    implementation_->ReplyComment(copy, result);
    EndForward();
}

void TJebMicroBlogApi::DeleteComment(const TJebMBMicroBlogDeleteCommentRec& request,
                                     TJebMBMicroBlogDeleteCommentResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogDeleteCommentRec copy = request;
    implementation_->DeleteComment(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetRetweetedStatus(const TJebMBMicroBlogGetRetweetedStatusRec& request,
                                          TJebMBMicroBlogGetRetweetedStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetRetweetedStatusRec copy = request;
    implementation_->GetRetweetedStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::GetSpecUserRetweetedStatus(
    const TJebMBMicroBlogGetSpecUserRetweetedStatusRec& request,
    TJebMBMicroBlogGetSpecUserRetweetedStatusResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogGetSpecUserRetweetedStatusRec copy = request;
    implementation_->GetSpecUserRetweetedStatus(copy, result);
    EndForward();
}

void TJebMicroBlogApi::UpdateStatusWithPic(const TJebMBMicroBlogUpdateStatusWithPicRec& request,
                                           TJebMBMicroBlogUpdateStatusWithPicResultRec& result) {
    if (!BeginForward())
        return;
    const TJebMBMicroBlogUpdateStatusWithPicRec copy = request;
    implementation_->UpdateStatusWithPic(copy, result);
    EndForward();
}
