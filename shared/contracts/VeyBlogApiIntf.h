#pragma once

// The XML-RPC blog client's interface. Operations never raise: the outcome
// of each is read with GetExecutionStatus. Requests come by value, results
// through one out parameter. The slot order is the contract between the
// libraries; families still to come are appended after the last one here.

#include "JebGeneralIntf.h"
#include "VeyBlogApiBlogger2Records.h"
#include "VeyBlogApiLJRecords.h"
#include "VeyBlogApiRecords.h"
#include "VeyBlogApiWPRecords.h"
#include "VeyBlogApiXoopsRecords.h"
#include "VeyGenericBlogRecords.h"

class QIODevice;

// Records of the hosted web-diary service. Texts are plain.
struct TVeyLumivoGetUserInfoRec {
    QString UserName;
    QString Password;
};
struct TVeyLumivoGetUserInfoResultRec {
    bool HasBlog = false;
    QString Message;
    QString URL;
};
struct TVeyLumivoGetCategoriesRec {
    QString BlogId;
    QString UserName;
    QString Password;
};
struct TVeyLumivoCategoryItemRec {
    QString Title;
    QString Description;
    QString URL;
    QString RSSURL;
    QString CategoryId;
};
using TVeyLumivoCategoryItemArray = QList<TVeyLumivoCategoryItemRec>;
// Tags: TVeyLumivoTagItemRec holds tag name, address and tag id in that order.
struct TVeyLumivoGetCategoriesResultRec {
    TVeyLumivoTagItemArray Tags;
    TVeyLumivoCategoryItemArray Categories;
};
struct TVeySorvellSNSGetUserInfoRec {
    QString AppName;
    QString UserName;
    QString Password;
};
struct TVeySorvellSNSGetUserInfoResultRec {
    QString Account;
    QString URL;
    uint8_t HasBlog = 0;
    QString Message;
    QString UserId;
};
struct TVeySorvellSNSGetAlertCountRec {
    QString AppName;
    QString UserName;
    QString Password;
    int32_t Number1 = 0;
    int32_t Number2 = 0;
};
struct TVeySorvellSNSMoreAlertInfoRec {
    QString Message;
    QString URL;
    uint8_t Position = 0;
    uint8_t Type = 0;  // 255: the service sent -1, the only type with an icon
    int32_t Color1 = 0;
    int32_t Color2 = 0;
    int32_t Width = 0;
    QString IconURL;
};
using TVeySorvellSNSMoreAlertInfoArray = QList<TVeySorvellSNSMoreAlertInfoRec>;
struct TVeySorvellSNSGetAlertCountResultRec {
    int32_t AlertCount = 0;
    QString Message;
    QString URL;
    TVeySorvellSNSMoreAlertInfoArray MoreAlerts;
};
struct TVeySorvellSNSGetFirstAlertRec {
    QString UserName;
    QString Password;
};
struct TVeySorvellSNSGetFirstAlertResultRec {
    QString Message;
    QString URL;
};
struct TVeySorvellBlogGetPostRec {
    QString PostId;
    QString UserName;
    QString Password;
};
struct TVeySorvellBlogGetPostResultRec {
    TDateTime DateCreated = NoDateTime;
    QString PostId;
    QString Permalink;
    QString Keywords;
    TVeyStringArray Categories;
};

// Records of the Douban note service. Texts are plain; privacy 0 is public.
// TKibAPIAuthorizationInfoRec: Answer is set by the handler (this value lets
// a Douban login go on); Facebook's handler leaves the final address in URL.
constexpr uint8_t KibAuthorizationApproved = 1;
using TKibAuthorizeEvent = std::function<void(TKibAPIAuthorizationInfoRec& info)>;
// Opens an address in the user's browser; the program sets it.
using TKibOpenURLEvent = std::function<void(const QString& url)>;

// In a namespace of their own: the blog manager's records use the name
// TKibDBPostInfoRec for a stored post.
namespace KibDouban {
struct TKibDBPrepareLoginResultRec {
    QString RequestToken;
    QString RequestTokenSecret;
    QString AuthorizationURL;
};
struct TKibDBLoginInfoRec {
    QString RequestToken;
    QString RequestTokenSecret;
};
struct TKibDBLoginResultRec {
    QString UserId;
    QString AccessToken;
    QString AccessTokenSecret;
};
// DBAuthorize's record: the first text is not written.
struct TKibDBAuthorizeResultRec {
    QString Unused;
    QString UserId;
    QString AccessToken;
    QString AccessTokenSecret;
};
struct TKibDBGetUserBlogInfoRec {
    QString AccessToken;
    QString AccessTokenSecret;
};
struct TKibDBGetUserBlogResultRec {
    QString UserId;
    QString Name;
    QString NotesURL;
};
struct TKibDBGetUserInfoRec {
    QString UserId;
    QString AccessToken;
    QString AccessTokenSecret;
};
struct TKibDBGetUserInfoResultRec {
    QString Location;
    QString Uid;
    QString Name;
    QString Description;
    QString ProfileURL;
};
struct TKibDBPostInfoRec {
    QString Title;
    QString Content;
    uint8_t Privacy = 0;  // read: 2 private, 0 otherwise
    bool CanReply = false;
    QString NoteId;
    QString Summary;
    QString NoteURL;
    int32_t CommentCount = 0;
    int32_t RecommendationCount = 0;
    TDateTime Published = NoDateTime;
    TDateTime Updated = NoDateTime;
    QString AuthorName;
};
using TKibDBPostInfoArray = QList<TKibDBPostInfoRec>;
struct TKibDBGetPostInfoRec {
    QString NoteId;
    QString AccessToken;
    QString AccessTokenSecret;
};
struct TKibDBGetPostResultRec {
    TKibDBPostInfoRec Note;
};
struct TKibDBGetRecentPostsInfoRec {
    QString UserId;
    QString AccessToken;
    QString AccessTokenSecret;
};
struct TKibDBGetRecentPostsResultRec {
    TKibDBPostInfoArray Notes;
};
struct TKibDBNewPostInfoRec {
    QString BlogId;  // not read
    QString AccessToken;
    QString AccessTokenSecret;
    TKibDBPostInfoRec Note;
};
struct TKibDBNewPostResultRec {
    TKibDBPostInfoRec Note;
};
struct TKibDBEditPostInfoRec {
    QString BlogId;  // not read
    QString NoteId;
    QString AccessToken;
    QString AccessTokenSecret;
    TKibDBPostInfoRec Note;
};
struct TKibDBEditPostResultRec {
    TKibDBPostInfoRec Note;
};
struct TKibDBDeletePostInfoRec {
    QString BlogId;  // not read
    QString NoteId;
    QString AccessToken;
    QString AccessTokenSecret;
};
}  // namespace KibDouban

// Records of the Facebook Graph client. Raw replies are the bytes received.
struct TKibFBPostInfoRec {
    QString Subject;
    QString Message;
    uint8_t Draft = 0;  // not sent; 0 when read
    QString NoteId;
    QString NoteURL;
    QString Icon;
    TDateTime CreatedTime = NoDateTime;
    TDateTime UpdatedTime = NoDateTime;
    QString AuthorName;
};
using TKibFBPostInfoArray = QList<TKibFBPostInfoRec>;
struct TKibFBLoginInfoRec {
    QString FinalURL;
};
struct TKibFBLoginResultRec {
    QString AccessToken;
};
struct TKibFBPrepareLoginResultRec {
    QString LoginURL;
};
// FBAuthorize's record: the third text receives the access token.
struct TKibFBAuthorizeResultRec {
    QString Text1;
    QString Text2;
    QString AccessToken;
    QString Text4;
};
struct TKibFBGetUserBlogInfoRec {
    QString AccessToken;
};
struct TKibFBGetUserBlogResultRec {
    QByteArray RawResponse;
    QString UserId;
    QString UserName;
    QString Link;
};
struct TKibFBGetRecentPostsInfoRec {
    QString BlogId;  // not sent
    int32_t Limit = 0;
    QString AccessToken;
};
struct TKibFBGetRecentPostsResultRec {
    QByteArray RawResponse;
    TKibFBPostInfoArray Notes;
};
struct TKibFBGetPostInfoRec {
    QString NoteId;
    QString AccessToken;
};
struct TKibFBGetPostResultRec {
    QByteArray RawResponse;
    TKibFBPostInfoRec Note;
};
struct TKibFBNewPostInfoRec {
    QString BlogId;  // not sent
    QString AccessToken;
    TKibFBPostInfoRec Note;
};
struct TKibFBNewPostResultRec {
    QByteArray RawResponse;
    QString NoteId;
};
struct TKibFBEditPostInfoRec {
    QString BlogId;  // not sent
    QString NoteId;
    QString AccessToken;
    TKibFBPostInfoRec Note;
};
struct TKibFBEditPostResultRec {
    QByteArray RawResponse;
    bool Success = false;
};
struct TKibFBDeletePostInfoRec {
    QString BlogId;  // not sent
    QString NoteId;
    QString AccessToken;
};
struct TKibFBDeletePostResultRec {
    QByteArray RawResponse;  // not filled
    bool Success = false;
};
struct TKibFBUploadMediaInfoRec {
    QString BlogId;  // not sent
    QString AccessToken;
    QString FileName;
    QString MimeType;
    QString FilePath;
};
struct TKibFBUploadMediaResultRec {
    QByteArray RawResponse;
    QString URL;
};

struct IVeyBlogApi : IVeyGeneral {
    static constexpr TGUID IID = TGUID::Literal("{A820EAB3-4A69-4168-A5AA-3FA1A8816252}");
    using TParent = IVeyGeneral;

    virtual void SetBlog(const TVeyBlogRec& blog) = 0;
    virtual void DownloadFileA(const QString& url, QString& localFileName) = 0;
    virtual void DownloadFileB(const QString& url, QIODevice* stream) = 0;

    // Blogger 1.0
    virtual void BloggerGetUsersBlogs(TVeyBloggerGetUsersBlogsRec request,
                                      TVeyBloggerGetUsersBlogsResultRec& result) = 0;
    virtual void BloggerGetRecentPosts(TVeyBloggerGetRecentPostsRec request,
                                       TVeyBloggerGetRecentPostsResultRec& result) = 0;
    virtual void BloggerNewPost(TVeyBloggerNewPostRec request,
                                TVeyBloggerNewPostResultRec& result) = 0;
    virtual void BloggerEditPost(TVeyBloggerEditPostRec request, bool& result) = 0;
    virtual void BloggerDeletePost(TVeyBloggerDeletePostRec request, bool& result) = 0;
    virtual void BloggerGetPost(TVeyBloggerGetPostRec request,
                                TVeyBloggerGetPostResultRec& result) = 0;
    virtual void BloggerGetUserInfo(TVeyBloggerGetUserInfoRec request,
                                    TVeyBloggerGetUserInfoResultRec& result) = 0;
    virtual void BloggerSetTemplate(TVeyBloggerSetTemplateRec request, bool& result) = 0;
    virtual void BloggerGetTemplate(TVeyBloggerGetTemplateRec request,
                                    TVeyBloggerGetTemplateResultRec& result) = 0;

    // MovableType
    virtual void MTGetCategoryList(TVeyMTGetCategoryListRec request,
                                   TVeyMTGetCategoryListResultRec& result) = 0;
    virtual void MTGetPostCategories(TVeyMTGetPostCategoriesRec request,
                                     TVeyMTGetPostCategoriesResultRes& result) = 0;
    virtual void MTGetRecentPostTitles(TVeyMTGetRecentPostTitlesRec request,
                                       TVeyMTGetRecentPostTitlesResultRec& result) = 0;
    virtual void MTGetTrackbackPings(TVeyMTGetTrackBackPingsRec request,
                                     TVeyMTGetTrackBackPingsResultRec& result) = 0;
    virtual void MTPublishPost(TVeyMTPublishPostRec request, bool& result) = 0;
    virtual void MTSetPostCategories(TVeyMTSetPostCategoriesRec request, bool& result) = 0;
    virtual void MTSupportedMethods(TVeyMTSupportMethodsResultRec& result) = 0;
    virtual void MTSupportedTextFilters(TVeyMTSupportedTextFiltersResultRec& result) = 0;
    virtual void MTSetNextScheduledPost(TVeyMTSetNextScheduledPostRec request, QString& userName,
                                        QString& password) = 0;

    // MetaWeblog
    virtual void MetaWeblogEditPost(TVeyMetaWeblogEditPostRec request, bool& result) = 0;
    virtual void MetaWeblogGetPost(TVeyMetaWeblogGetPostRec request,
                                   TVeyMetaWeblogGetPostResultRec& result) = 0;
    virtual void MetaWeblogGetRecentPosts(TVeyMetaWeblogGetRecentPostsRec request,
                                          TVeyMetaWeblogGetRecentPostsResultRec& result) = 0;
    virtual void MetaWeblogNewMediaObject(TVeyMetaWeblogNewMediaObjectRec request,
                                          TVeyMetaWeblogNewMediaObjectResultRec& result) = 0;
    virtual void MetaWeblogNewPost(TVeyMetaWeblogNewPostRec request,
                                   TVeyMetaWeblogNewPostResultRec& result) = 0;
    virtual void MetaWeblogGetCategories(TVeyMetaWeblogGetCategoriesRec request,
                                         TVeyMetaWeblogGetCategoriesResultRec& result) = 0;

    // LiveJournal
    virtual void LJLogin(TVeyLJXMLRPCLoginRec request, TVeyLJXMLRPCLoginResultRec& result) = 0;
    virtual void LJCheckfriends(TVeyLJXMLRPCCheckFriendsRec request,
                                TVeyLJXMLRPCCheckFriendsResultRec& result) = 0;
    virtual void LJEditevent(TVeyLJXMLRPCEditEventRec request,
                             TVeyLJXMLRPCEditEventResultRec& result) = 0;
    virtual void LJEditfriendgroups(TVeyLJXMLRPCEditFriendGroupsRec request, bool& result) = 0;
    virtual void LJEditfriends(TVeyLJXMLRPCEditFriendsRec request,
                               TVeyLJXMLRPCEditFriendsResultRec& result) = 0;
    virtual void LJFriendof(TVeyLJXMLRPCFriendOfRec request,
                            TVeyLJXMLRPCFriendOfResultRec& result) = 0;
    virtual void LJGetchallenge(TVeyLJXMLRPCGetChallengeResultRec& result) = 0;
    virtual void LJGetdaycounts(TVeyLJXMLRPCGetDayCountsRec request,
                                TVeyLJXMLRPCGetDayCountsResultRec& result) = 0;
    virtual void LJGetevents(TVeyLJXMLRPCGetEventsRec request,
                             TVeyLJXMLRPCGetEventsResultRec& result) = 0;
    virtual void LJGetfriends(TVeyLJXMLRPCGetFriendsRec request,
                              TVeyLJXMLRPCGetFriendsResultRec& result) = 0;
    virtual void LJGetfriendgroups(TVeyLJXMLRPCGetFriendGroupsRec request,
                                   TVeyLJXMLRPCGetFriendGroupsResultRec& result) = 0;
    virtual void LJPostevent(TVeyLJXMLRPCPostEventRec request,
                             TVeyLJXMLRPCPostEventResultRec& result) = 0;
    virtual void LJSyncitems(TVeyLJXMLRPCSyncItemsRec request,
                             TVeyLJXMLRPCSyncItemsResultRec& result) = 0;
    virtual void LJConsolecommand(TVeyLJXMLRPCConsoleCommandRec request,
                                  TVeyLJXMLRPCConsoleCommandResultRec& result) = 0;
    virtual void LJSessionexpire(TVeyLJXMLRPCSessionExpireRec request, bool& result) = 0;
    virtual void LJSessiongenerate(TVeyLJXMLRPCSessionGenerateRec request, QString& session) = 0;

    // Blogger 2.0
    virtual void Blogger2EditPost(TVeyBlogger2EditPostRec request, bool& result) = 0;
    virtual void Blogger2GetPost(TVeyBlogger2GetPostRec request,
                                 TVeyBlogger2GetPostResultRec& result) = 0;
    virtual void Blogger2NewPost(TVeyBlogger2NewPostRec request,
                                 TVeyBlogger2NewPostResultRec& result) = 0;
    virtual void Blogger2DeletePost(TVeyBlogger2DeletePostRec request, bool& result) = 0;
    virtual void Blogger2GetPosts(TVeyBlogger2GetPostsRec request,
                                  TVeyBlogger2GetPostsResultRec& result) = 0;
    virtual void Blogger2GetBlogs(TVeyBlogger2GetBlogsRec request,
                                  TVeyBlogger2GetBlogsResultRec& result) = 0;
    virtual void Blogger2GetTemplate(TVeyBlogger2GetTemplateRec request,
                                     TVeyBlogger2GetTemplateResultRec& result) = 0;
    virtual void Blogger2SetTemplate(TVeyBlogger2SetTemplateRec request, bool& result) = 0;
    virtual void Blogger2GetTemplates(TVeyBlogger2GetTemplatesRec request,
                                      TVeyBlogger2GetTemplatesResultRec& result) = 0;
    virtual void Blogger2GetUserInfo(TVeyBlogger2GetUserInfoRec request,
                                     TVeyBlogger2GetUserInfoResultRec& result) = 0;
    virtual void Blogger2SetUserInfo(TVeyBlogger2SetUserInfoRec request, bool& result) = 0;
    virtual void Blogger2GetBlogCategories(TVeyBlogger2GetBlogCategoriesRec request,
                                           TVeyBlogger2GetBlogCategoriesResultRec& result) = 0;
    virtual void Blogger2SetBlogCategories(TVeyBlogger2SetBlogCategoriesRec request,
                                           TVeyBlogger2SetBlogCategoriesResultRec& result) = 0;
    virtual void Blogger2Publish(TVeyBlogger2PublishRec request, bool& result) = 0;

    // b2 and XOOPS
    virtual void B2GetCategories(TVeyB2GetCategoriesRec request,
                                 TVeyB2GetCategoriesResultRec& result) = 0;
    virtual void XoopsEditPost(TVeyXoopsEditPostRec request, bool& result) = 0;
    virtual void XoopsGetPost(TVeyXoopsGetPostRec request, TVeyXoopsGetPostResultRec& result) = 0;
    virtual void XoopsGetRecentPosts(TVeyXoopsGetRecentPostsRec request,
                                     TVeyXoopsGetRecentPostsResultRec& result) = 0;
    virtual void XoopsDeletePost(TVeyXoopsDeletePostRec request, bool& result) = 0;
    virtual void XoopsNewPost(TVeyXoopsNewPostRec request, TVeyXoopsNewPostResultRec& result) = 0;
    virtual void XoopsGetCategories(TVeyXoopsGetCategoriesRec request,
                                    TVeyXoopsGetCategoriesResultRec& result) = 0;

    // Update pings, trackback, pingback
    virtual void WeblogUpdatesPing(TVeyWeblogUpdatesPingRec request,
                                   TVeyWeblogUpdatesPingResultRec& result) = 0;
    virtual void WeblogUpdatesExtendedPing(TVeyWeblogUpdatesPingRec request,
                                           TVeyWeblogUpdatesPingResultRec& result) = 0;
    virtual void PostTrackBack(TVeyPostTrackBackRec request, bool& result) = 0;
    virtual void PingBackPing(TVeyPostPingBackRec request, TVeyPostPingBackResultRec& result) = 0;

    // MetaWeblog variants and the MovableType family's placeholders
    virtual void MetaWeblogNewPostOBlog(TVeyMetaWeblogNewPostRec request,
                                        TVeyMetaWeblogNewPostResultRec& result) = 0;
    virtual void MetaWeblogGetCategories2(TVeyMetaWeblogGetCategoriesRec request,
                                          TVeyMetaWeblogGetCategoriesItemResultArray& result) = 0;
    virtual void MTStub1(TJebMTGetUsersBlogsRec request, TJebMTGetUsersBlogsResultRec& result) = 0;
    virtual void MTStub2(TJebMTGetRecentPostsRec request,
                         TJebMTGetRecentPostsResultRec& result) = 0;
    virtual void MTStub3(TJebMTNewPostRec request, TJebMTNewPostResultRec& result) = 0;
    virtual void MTStub4(TJebMTEditPostRec request, TJebMTEditPostResultRec& result) = 0;
    virtual void MTStub5(TJebMTDeletePostRec request, TJebMTDeletePostResultRec& result) = 0;
    virtual void MTStub6(TJebMTGetPostRec request, TJebMTGetPostResultRec& result) = 0;
    virtual void MTStub7(TJebMTNewMediaObjectRec request,
                         TJebMTNewMediaObjectResultRec& result) = 0;
    virtual void MTStub8(TJebMTGetCategoriesRec request, TJebMTGetCategoriesResultRec& result) = 0;

    // WordPress, with its comment calls in their slots
    virtual void WPGetUsersBlogs(TJebWPGetUsersBlogsRec request,
                                 TJebWPGetUsersBlogsResultRec& result) = 0;
    virtual void WPGetTags(TJebWPGetTagsRec request, TJebWPGetTagsResultRec& result) = 0;
    virtual void WPGetCommentCount(TJebWPGetCommentCountRec request,
                                   TJebWPGetCommentCountResultRec& result) = 0;
    virtual void WPGetPostStatusList(TJebWPGetPostStatusListRec request,
                                     TVeyStringArray& result) = 0;
    virtual void WPGetPageStatusList(TJebWPGetPageStatusListRec request,
                                     TVeyStringArray& result) = 0;
    virtual void WPGetPageTemplates(TJebWPGetPageTemplatesRec request,
                                    TJebWPGetPageTemplatesResultRec& result) = 0;
    virtual void WPGetOptions(TJebWPGetOptionsRec request, TJebWPOptionInfoArray& result) = 0;
    virtual void WPSetOptions(TJebWPSetOptionsRec request, TJebWPOptionInfoArray& result) = 0;
    virtual void WPDeleteComment(TJebWPDeleteCommentRec request, bool& result) = 0;
    virtual void WPEditComment(TJebWPEditCommentRec request, bool& result) = 0;
    virtual void WPNewComment(TJebWPNewCommentRec request, TJebWPNewCommentResultRec& result) = 0;
    virtual void WPGetCommentStatusList(TJebWPGetCommentStatusListRec request,
                                        TJebWPGetCommentStatusListResultRec& result) = 0;
    virtual void WPGetPage(TJebWPGetPageRec request, TJebWPGetPageResultRec& result) = 0;
    virtual void WPGetPages(TJebWPGetPagesRec request, TJebWPGetPagesResultRec& result) = 0;
    virtual void WPGetPageList(TJebWPGetPageListRec request, TJebWPGetPagesResultRec& result) = 0;
    virtual void WPNewPage(TJebWPNewPageRec request, TJebWPNewPageResultRec& result) = 0;
    virtual void WPDeletePage(TJebWPDeletePageRec request, bool& result) = 0;
    virtual void WPEditPage(TJebWPEditPageRec request, bool& result) = 0;
    virtual void WPGetAuthors(TJebWPGetAuthorsRec request, TJebWPGetAuthorsResultRec& result) = 0;
    virtual void WPGetCategories(TJebWPGetCategoriesRec request,
                                 TJebWPGetCategoriesResultRec& result) = 0;
    virtual void WPNewCategory(TJebWPNewCategoryRec request,
                               TJebWPNewCategoryResultRec& result) = 0;
    virtual void WPDeleteCategory(TJebWPDeleteCategoryRec request, bool& result) = 0;
    virtual void WPSuggestCategories(TJebWPSuggestCategoriesRec request,
                                     TJebWPCategoryInfoArray& result) = 0;
    virtual void WPUploadFile(TJebWPUploadFileRec request, TJebWPUploadFileResultRec& result) = 0;
    virtual void WPGetComment(TJebWPGetCommentRec request, TJebWPGetCommentResultRec& result) = 0;
    virtual void WPGetComments(TJebWPGetCommentsRec request,
                               TJebWPGetCommentsResultRec& result) = 0;

    // The hosted web-diary service
    virtual void LumivoGetUserInfo(TVeyLumivoGetUserInfoRec request,
                                   TVeyLumivoGetUserInfoResultRec& result) = 0;
    virtual void LumivoGetCategories(TVeyLumivoGetCategoriesRec request,
                                     TVeyLumivoGetCategoriesResultRec& result) = 0;
    virtual void SNSSignUp(TKibAccountSignUpInfoRec request,
                           TKibAccountSignUpReturnInfoRec& result) = 0;
    virtual void SNSCreateBlog(TKibAccountCreateBlogInfoRec request,
                               TKibAccountCreateBlogReturnInfoRec& result) = 0;
    virtual void SorvellSNSGetUserInfo(TVeySorvellSNSGetUserInfoRec request,
                                       TVeySorvellSNSGetUserInfoResultRec& result) = 0;
    virtual void SorvellSNSGetAlert(TVeySorvellSNSGetAlertCountRec request,
                                    TVeySorvellSNSGetAlertCountResultRec& result) = 0;
    virtual void SorvellSNSGetFirstAlert(TVeySorvellSNSGetFirstAlertRec request,
                                         TVeySorvellSNSGetFirstAlertResultRec& result) = 0;
    virtual void SorvellBlogGetPost(TVeySorvellBlogGetPostRec request,
                                    TVeySorvellBlogGetPostResultRec& result) = 0;

    // Douban and Facebook: each call runs on a fresh client of its own
    // service, which Cancel reaches from another thread while it runs.
    virtual void DBAuthorize(KibDouban::TKibDBAuthorizeResultRec& result) = 0;
    virtual void DBPrepareLogin(KibDouban::TKibDBPrepareLoginResultRec& result) = 0;
    virtual void DBLogin(KibDouban::TKibDBLoginInfoRec request,
                         KibDouban::TKibDBLoginResultRec& result) = 0;
    virtual void DBGetUserBlog(KibDouban::TKibDBGetUserBlogInfoRec request,
                               KibDouban::TKibDBGetUserBlogResultRec& result) = 0;
    virtual void DBGetUserInfo(KibDouban::TKibDBGetUserInfoRec request,
                               KibDouban::TKibDBGetUserInfoResultRec& result) = 0;
    virtual void DBGetPost(KibDouban::TKibDBGetPostInfoRec request,
                           KibDouban::TKibDBGetPostResultRec& result) = 0;
    virtual void DBGetRecentPosts(KibDouban::TKibDBGetRecentPostsInfoRec request,
                                  KibDouban::TKibDBGetRecentPostsResultRec& result) = 0;
    virtual void DBNewPost(KibDouban::TKibDBNewPostInfoRec request,
                           KibDouban::TKibDBNewPostResultRec& result) = 0;
    virtual void DBEditPost(KibDouban::TKibDBEditPostInfoRec request,
                            KibDouban::TKibDBEditPostResultRec& result) = 0;
    virtual void DBDeletePostEx(KibDouban::TKibDBDeletePostInfoRec request, bool& result) = 0;
    virtual void FBAuthorize(TKibFBAuthorizeResultRec& result) = 0;
    virtual void FBGetLoginURL(TKibFBPrepareLoginResultRec& result) = 0;
    virtual void FBTokenFromURL(TKibFBLoginInfoRec request, TKibFBLoginResultRec& result) = 0;
    virtual void FBGetUserBlog(TKibFBGetUserBlogInfoRec request,
                               TKibFBGetUserBlogResultRec& result) = 0;
    virtual void FBGetRecentPosts(TKibFBGetRecentPostsInfoRec request,
                                  TKibFBGetRecentPostsResultRec& result) = 0;
    virtual void FBGetPost(TKibFBGetPostInfoRec request, TKibFBGetPostResultRec& result) = 0;
    virtual void FBNewPost(TKibFBNewPostInfoRec request, TKibFBNewPostResultRec& result) = 0;
    virtual void FBEditPost(TKibFBEditPostInfoRec request, TKibFBEditPostResultRec& result) = 0;
    virtual void FBDeletePost(TKibFBDeletePostInfoRec request,
                              TKibFBDeletePostResultRec& result) = 0;
    virtual void FBUploadMedia(TKibFBUploadMediaInfoRec request,
                               TKibFBUploadMediaResultRec& result) = 0;

protected:
    ~IVeyBlogApi() = default;
};
