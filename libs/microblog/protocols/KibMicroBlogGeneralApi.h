#pragma once

// The services that take the account's name and password with every
// request (HTTP Basic) and answer in XML: Jiwai, Zuosa, Minicloud, Follow5,
// and the generic steps for Renren and the emoticons-only row. Every URL
// comes ready in the request; this class adds the Basic line, the bodies,
// the page loop and the reading of the answers. One operation at a time on
// the task thread; Cancel may come from another. Nothing raises.

#include "KibMicroBlogCommonApi.h"

class TKibMicroBlogGeneralApi : public TKibMicroBlogCommonApi {
public:
    void GetPublicStatus(const TJebMBMicroBlogGetPublicStatusRec& request,
                         TJebMBMicroBlogGetPublicStatusResultRec& result) override;
    void GetUserStatus(const TJebMBMicroBlogGetUserStatusRec& request,
                       TJebMBMicroBlogGetUserStatusResultRec& result) override;
    void UpdateStatus(const TJebMBMicroBlogUpdateStatusRec& request,
                      TJebMBMicroBlogUpdateStatusResultRec& result) override;
    void VerifyCredentials(const TJebMBMicroBlogVerifyCredentialsRec& request,
                           TJebMBMicroBlogVerifyCredentialsResultRec& result) override;
    void GetFriendsStatus(const TJebMBMicroBlogGetFriendsStatusRec& request,
                          TJebMBMicroBlogGetFriendsStatusResultRec& result) override;
    void ShowStatus(const TJebMBMicroBlogShowStatusRec& request,
                    TJebMBMicroBlogShowStatusResultRec& result) override;
    void DestroyStatus(const TJebMBMicroBlogDestroyStatusRec& request,
                       TJebMBMicroBlogDestroyStatusResultRec& result) override;
    void ShowUser(const TJebMBMicroBlogShowUserRec& request,
                  TJebMBMicroBlogShowUserResultRec& result) override;
    void GetFriends(const TJebMBMicroBlogGetFriendsRec& request,
                    TJebMBMicroBlogGetFriendsResultRec& result) override;
    void GetFollowers(const TJebMBMicroBlogGetFollowersRec& request,
                      TJebMBMicroBlogGetFollowersResultRec& result) override;
    void GetFavorites(const TJebMBMicroBlogGetFavoritesRec& request,
                      TJebMBMicroBlogGetFavoritesResultRec& result) override;
    void GetReplies(const TJebMBMicroBlogGetRepliesRec& request,
                    TJebMBMicroBlogGetRepliesResultRec& result) override;
    void SendDirectMessage(const TJebMBMicroBlogDirectMessagessRec& request,
                           TJebMBMicroBlogDirectMessagesResultRec& result) override;
    void Search(const TJebMBMicroBlogSearchRec& request, QByteArray& answer) override;
    void GetSpecUserStatus(const TJebMBMicroBlogGetSpecUserStatusRec& request,
                           TJebMBMicroBlogGetSpecUserStatusResultRec& result) override;
    void GetDirectMessages(const TJebMBMicroBlogGetDirectMessagesRec& request,
                           TJebMBMicroBlogGetDirectMessagesResultRec& result) override;
    void DestroyDirectMessage(const TJebMBMicroBlogDestroyDirectMessasgeRec& request,
                              TJebMBMicroBlogDestroyDirectMessasgeResultRec& result) override;
    void FriendShipCreate(const TJebMBMicroBlogFriendShipCreateRec& request,
                          TJebMBMicroBlogFriendShipCreateResultRec& result) override;
    void FriendShipDestroy(const TJebMBMicroBlogFriendShipDestroyRec& request,
                           TJebMBMicroBlogFriendShipDestroyResultRec& result) override;
    void FriendShipExists(const TJebMBMicroBlogFriendShipExistsRec& request,
                          TJebMBMicroBlogFriendShipExistsResultRec& result) override;
    void FavoritesCreate(const TJebMBMicroBlogFavoritesCreateRec& request,
                         TJebMBMicroBlogFavoritesCreateResultRec& result) override;
    void FavoritesDestroy(const TJebMBMicroBlogFavoritesDestroyRec& request,
                          TJebMBMicroBlogFavoritesDestroyResultRec& result) override;
    void BlocksCreate(const TJebMBMicroBlogBlocksCreateRec& request,
                      TJebMBMicroBlogBlocksCreateResultRec& result) override;
    void BlocksDestroy(const TJebMBMicroBlogBlocksDestroyRec& request,
                       TJebMBMicroBlogBlocksDestroyResultRec& result) override;
    void GetComments(const TJebMBMicroBlogGetCommentsRec& request,
                     TJebMBMicroBlogGetCommentsResultRec& result) override;
    void ReplyComment(const TJebMBMicroBlogReplyCommentRec& request,
                      TJebMBMicroBlogReplyCommentResultRec& result) override;
    void DeleteComment(const TJebMBMicroBlogDeleteCommentRec& request,
                       TJebMBMicroBlogDeleteCommentResultRec& result) override;
    void UpdateStatusWithPic(const TJebMBMicroBlogUpdateStatusWithPicRec& request,
                             TJebMBMicroBlogUpdateStatusWithPicResultRec& result) override;

    // The request bodies, as sent.
    [[nodiscard]] QByteArray UpdateStatusBody(const TJebMBMicroBlogUpdateStatusRec& request) const;
    [[nodiscard]] QByteArray DirectMessageBody(
        const TJebMBMicroBlogDirectMessagessRec& request) const;

private:
    enum class TSend { None, Get, Post, EmptyPost };
    struct TCredentials {
        QString UserName;
        QString Password;
    };

    // The request of one operation: headers, the Basic line when given, the
    // send, and the answer check; false when the answer is not usable. What
    // the request raises becomes the status.
    bool Exchange(TSend send, const QString& url, const TCredentials& credentials,
                  const QByteArray& body, QByteArray& answer);
    QByteArray Send(TSend send, const QString& url, const TCredentials& credentials,
                    const QByteArray& body);
    void RecordFailure(const std::exception& e);

    // The page loop of the paged reads: read answers true to go on.
    void ReadPages(const QString& templ, const TCredentials& credentials, bool retry,
                   int32_t maxCount, QByteArray& answer,
                   const std::function<bool(pugi::xml_node root)>& read,
                   const std::function<qsizetype()>& count, const std::function<void()>& cut);
    void ReadUserPages(const TJebMBMicroBlogUserListRec& request, uint8_t code,
                       TJebMBMicroBlogUserListResultRec& result);
    // The account for the services that want it on public reads (Jiwai, Follow5).
    [[nodiscard]] TCredentials UserCredentials(const QString& user, const QString& password) const;
    [[nodiscard]] QString RootValue() const;
    [[nodiscard]] bool IsMinicloud() const;
};
