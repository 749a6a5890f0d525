#pragma once

// Requests that the host hands to the blog manager and the records its
// events carry back. Tarnwick and Oskelle compile this one declaration, so
// field order and widths are part of the contract between them. Texts and
// arrays are shared by reference count: a copy of a record is cheap and
// independent of the original.

#include "DateTime.h"
#include "JebLibTypes.h"
#include "VeyBlogApiRecords.h"

#include <QList>
#include <QString>

#include <cstdint>

class QBuffer;

// ------------------------------------------------------------ shared parts

struct TVeyBlogInfoRec {
    int32_t BlogType = 0;
    QString BlogURL;
    int32_t BlogID = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    TVeyAccountAuthenticationRec Account;
};

struct TKibBlogSignatureRec {
    int32_t Value1 = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    int32_t Value2 = 0;
    QString Text4;
};

struct TKibPostBlogListInfoRec {
    int32_t BlogID = 0;
    QString Account;
    uint8_t TrackBack = 0;
    uint8_t HasSignature = 0;
    TKibBlogSignatureRec Signature;
    int32_t JobID = 0;    // the host's job id of this article on this blog
    int16_t JobType = 0;  // the host's job type of this publish
    // The host's mark of a new post, sent with it as a custom field; with
    // SeekPublished 1 the blog's recent posts are searched for it first, so
    // that a post made before the host stopped is not made twice.
    QString PublishKey;
    uint8_t SeekPublished = 0;
    // The moment (local time) the user scheduled the post for: a new post is
    // dated at it. None: not scheduled.
    TDateTime ScheduledAt = NoDateTime;
};
using TKibPostBlogListInfoArray = QList<TKibPostBlogListInfoRec>;

// A published post as the host's database stores it.
struct TKibDBPostInfoRec {
    int32_t BlogID = 0;
    int32_t ArticleID = 0;
    int32_t PostID = 0;
    QString PostKey;
    int32_t JobID = 0;  // the host's task id of this deletion
    uint8_t Kind = 0;   // 0 post, 1 page
    int16_t JobType = 0;
};
using TKibDBPostInfoArray = QList<TKibDBPostInfoRec>;

struct TVeyDeletePostTaskRec {
    int32_t SubTaskID = 0;
    TKibDBPostInfoRec Post;
};
using TVeyDeletePostTaskArray = QList<TVeyDeletePostTaskRec>;

struct TKibCommentInfoRec {
    QString ID;
    TDateTime Date = NoDateTime;
    TDateTime Date2 = NoDateTime;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString Text6;
    QString Text7;
    uint8_t Status = 0;
    QString Text8;
    QString Text9;
    QString Text10;
};
using TKibCommentInfoArray = QList<TKibCommentInfoRec>;

// ---------------------------------------------------------------- requests

struct TVeyPublishPostTaskRec {
    int32_t ArticleID = 0;
    uint8_t EditorKind = 0;
    TKibPostBlogListInfoArray Blogs;
};
using TVeyPublishPostTaskArray = QList<TVeyPublishPostTaskRec>;

struct TVeyPublishPostRec {
    TVeyTaskActionRec Header;
    TVeyPublishPostTaskArray Tasks;
    TKibPostBlogListInfoArray MediaAccounts;
};

struct TVeyDeletePostRec {
    TVeyTaskActionRec Header;
    TKibDBPostInfoArray Posts;
};

struct TVeyMigrateBlogListRec {
    int32_t BlogID = 0;
    int32_t SecondID = 0;
    int32_t Value = 0;
};
using TVeyMigrateBlogListArray = QList<TVeyMigrateBlogListRec>;

struct TVeyImportPostRec {
    TVeyTaskActionRec Header;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t RePublish = 0;
    uint8_t Option4 = 0;
    uint8_t Option5 = 0;
    uint8_t Option6 = 0;
    uint8_t Option7 = 0;
    int32_t PostLimit = -1;  // -1 none, 0 all, else a count
    int32_t PageLimit = -1;
    int32_t CommentLimit = -1;
    TVeyMigrateBlogListArray Blogs;
};

struct TVeyGetBlogListsRec {
    TVeyTaskActionRec Header;
    TVeyBlogInfoRec Blog;
    QString BlogURL;
};

struct TVeyGetPostRec {
    TVeyTaskActionRec Header;
    TVeyIntegerArray PostIDs;
    TVeyStringArray PostKeys;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t Option3 = 0;
    uint8_t Option4 = 0;
};

struct TVeyGetCommentRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
};

struct TVeyGetTemplateRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString Template;
};

struct TVeyGetUserinfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
    TVeyAccountAuthenticationRec Account;
};

struct TVeyGetAlertCountRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
    TVeyAccountAuthenticationRec Account;
    int32_t Count = 0;
    uint8_t HostKind = 0;
};

struct TKibGetCommentsInfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString Text1;
    QString Text2;
    int32_t Value1 = 0;  // the number of comments wanted
    int32_t Value2 = 0;
    uint8_t Byte1 = 0;
    uint8_t Byte2 = 0;
    uint8_t Byte3 = 0;
};

struct TKibGetCommentCountInfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString PostKey;
};

struct TKibNewCommentInfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString PostKey;
    int32_t Value = 0;
    TKibCommentInfoRec Comment;
};

struct TKibEditCommentInfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString PostKey;
    int32_t Value = 0;
    TKibCommentInfoRec Comment;
};

struct TKibDeleteCommentInfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString CommentKey;
};

struct TKibNewCategoryInfoRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString Name;
    QString Description;
};

struct TKibAddBlogListCategoryRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
    TVeyAccountAuthenticationRec Account;
    QString Name;
    QString Description;
};

struct TVeyPingSenderRec {
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
};
using TVeyPingSenderArray = QList<TVeyPingSenderRec>;

struct TVeyPingURLItemRec {
    QString Text1;
    QString Text2;
    int32_t Value = 0;
};
using TVeyPingURLArray = QList<TVeyPingURLItemRec>;

struct TVeyURLPingInfoRec {
    TVeyPingSenderArray Senders;
    TVeyPingURLArray URLs;
};
using TVeyURLPingInfoArray = QList<TVeyURLPingInfoRec>;

struct TVeyURLPingRec {
    TVeyTaskActionRec Header;
    TVeyURLPingInfoArray Items;
};

struct TVeyPingServiceItemRec {
    int32_t Kind = 0;  // 0 after an edit, 1 after a new post
    int32_t BlogID = 0;
    int32_t ArticleID = 0;
    QString BlogURL;
    QString PostURL;
    QString Text3;
    QString Text4;
    TVeyStringArray Texts;
    uint8_t Byte = 0;
};
using TVeyPingServiceArray = QList<TVeyPingServiceItemRec>;

struct TVeyPingServiceRec {
    TVeyTaskActionRec Header;
    TVeyIntegerArray BlogIDs;
    TVeyPingServiceArray Items;
};

struct TVeyWeblogPingRec {
    TVeyTaskActionRec Header;
    TVeyIntegerArray BlogIDs;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
    QString BlogName;
    QString BlogURL;
    int32_t Value4 = 0;
};

struct TJebCWSGetPingAutoDiscoveryRec {
    TVeyTaskActionRec Header;
    QString PageURL;
};

struct TVeyBlogPhotoRec {
    TVeyBlogInfoRec Blog;
    int32_t Value1 = 0;
    uint8_t Byte1 = 0;
    QString FilePath;
    QString Text1;
    int32_t Value2 = 0;
    QString Text2;
    uint8_t Byte2 = 0;
    QString FileName;  // the name it is sent under; empty: the file's own
};
using TVeyBlogPhotoArray = QList<TVeyBlogPhotoRec>;

struct TVeyUploadMediaFileRec {
    TVeyTaskActionRec Header;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    uint8_t Option = 0;
    TVeyBlogPhotoArray Files;
};

struct TKibSignUpRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
    TKibAccountSignUpInfoRec SignUp;
};

struct TKibCreateBlogRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
    TKibAccountCreateBlogInfoRec Blog;
};

struct TKibBMPrepareLoginRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
};

struct TKibBMLoginRec {
    TVeyTaskActionRec Header;
    int32_t BlogType = 0;
    QString Text1;
    QString Text2;
    QString Verifier;
};

struct TVeyPublishMicroBlogRec {
    TVeyTaskActionRec Header;
    TVeyIntegerArray AccountIDs;
    QString Status;
};

struct TVeyVerifyMicroBlogAccountRec {
    TVeyTaskActionRec Header;
    int32_t AccountID = 0;
    QString UserName;
    QString Password;
};

struct TVeyCaptchaRequireRec {
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
    QString Text6;
    QString Text7;
    int32_t Value3 = 0;
};

// Kinds of a schedule item.
constexpr uint8_t VeyPlanningCommentDownload = 0;
constexpr uint8_t VeyPlanningAlertCount = 1;

struct TVeyPlanningTaskRec {
    uint8_t Kind = 0;
    int32_t Interval = 0;  // in timer ticks
};
using TVeyPlanningTaskArray = QList<TVeyPlanningTaskRec>;

struct TVeyPlanningTaskInfoRec {
    int32_t AccountID = 0;
    int32_t BlogType = 0;
    int32_t BlogID = 0;
    QString UserText;
    QString AccountText;
    TVeyPlanningTaskArray Tasks;
};

// -------------------------------------------------------------- completions

struct TVeyCategoryRec {
    QString ID;
    QString Name;
    QString ParentID;
    int32_t Flag = 0;  // 1 created by the task, or the post's primary category
};
using TVeyCategoryArray = QList<TVeyCategoryRec>;

struct TVeyLabelRec {
    QString Name;
};
using TVeyLabelArray = QList<TVeyLabelRec>;

struct TVeyTagRec {
    QString Text1;
    QString Text2;
};
using TVeyTagArray = QList<TVeyTagRec>;

// One upload storage of a blog, or the default upload album.
struct TVeySelectedAlbumRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    QString Text;
    QString ServerAlbumId;
    QString Name;
    uint8_t AlbumType = 0;
    QString Permalink;
};
using TVeySelectedAlbumArray = QList<TVeySelectedAlbumRec>;

// Photo, music, video and other files, in this order.
struct TVeyTargetStorageRec {
    TVeySelectedAlbumRec Photo;
    TVeySelectedAlbumRec Music;
    TVeySelectedAlbumRec Video;
    TVeySelectedAlbumRec Misc;
};

// One blog of a list. A blog list read from a server fills the first part
// (BlogID is the server's key); the store's rows fill the second (Id is the
// row, ServerBlogListId the server's key again).
struct TVeyBlogListInfoRec {
    QString BlogID;
    QString Name;
    QString URL;
    QString EndPointURL;
    QString FurtherText;
    uint8_t Flag = 0;
    TVeyCategoryArray Categories;
    TVeyLabelArray Labels;
    TVeyTagArray Tags;
    TKibPageTemplateArray PageTemplates;

    int32_t Id = 0;
    QString ServerBlogListId;
    uint8_t WebDiaryKind = 0;
    QString HomePage;
    int32_t AccountId = 0;
    TVeyTargetStorageRec Storage;
    bool VisibleInWebDiaryProfile = true;
};
using TVeyBlogListInfoArray = QList<TVeyBlogListInfoRec>;

struct TVeyTaskGetBlogListCompleteRec {
    TVeyTaskActionRec Header;
    QString UserName;
    QString SiteIcon;
    QString AlertIcon;
    TVeyBlogListInfoArray Blogs;
};

struct TVeyTaskDeletePostCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Deleted = 0;
    int32_t BlogType = 0;
    TKibDBPostInfoRec Post;
};

struct TVeyIndividualGetCommetCompleteRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    int32_t PostID = 0;
    int32_t NewComments = 0;
};

struct TVeyGetCommentCompleteRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    int32_t NewComments = 0;
};

struct TKibCommentCountInfoRec {
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
    int32_t Value4 = 0;
};
using TKibCommentCountInfoArray = QList<TKibCommentCountInfoRec>;

struct TKibGetCommentCountCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    QString BlogServerID;
    QString PostID;
    TKibCommentCountInfoArray Counts;
};

struct TKibNewCommentCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountValue = 0;
    QString PostID;
    QString CommentID;
};

struct TKibEditCommentCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountValue = 0;
    QString CommentID;
    uint8_t Edited = 0;
    uint8_t RequestedStatus = 0;
    uint8_t CommentStatus = 0;
};

struct TKibDeleteCommentCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountValue = 0;
    QString CommentID;
    uint8_t Deleted = 0;
};

struct TKibGetCommentsCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountID = 0;
    int32_t BlogID = 0;
    uint8_t Flag = 0;
    TDateTime DownloadTime = NoDateTime;
    QString NewestCommentID;
    uint8_t Mode = 0;  // 0 all comments, 1 one post, 2 one comment
    uint8_t Further = 0;
    TKibCommentInfoArray Comments;
};

struct TKibNewCategoryCompleteRec {
    TVeyTaskActionRec Header;
    int32_t AccountValue = 0;
    int32_t AccountID = 0;
    QString CategoryID;
    QString Text2;
};

struct TKibAddBlogListCategoryCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    QString BlogServerID;
    QString CategoryID;
    QString CategoryName;
};

struct TKibSignUpCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    TKibAccountSignUpReturnInfoRec Result;
};

struct TKibCreateBlogCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    TKibAccountCreateBlogReturnInfoRec Result;
};

struct TKibBMLoginCompleteRec {
    TVeyTaskActionRec Header;
    QString Token1;
    QString Token2;
    QString Token3;
    QString Token4;
};

struct TKibBMPrepareLoginCompleteRec {
    TVeyTaskActionRec Header;
    QString AuthorizeURL;
    QString Text2;
    QString Text3;
};

struct TVeyGetUserInfoCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
    QString Text6;
    QString Text7;
    int32_t Value2 = 0;
    int32_t Value3 = 0;  // holds a byte
    QString Text8;
};

struct TKibMoreAlertInfoRec {
    QString Text1;
    QString Text2;
    uint8_t Byte1 = 0;
    uint8_t Byte2 = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Value3 = 0;
    QBuffer* Icon = nullptr;  // the library's; freed right after the event
};
using TKibMoreAlertInfoArray = QList<TKibMoreAlertInfoRec>;

struct TVeyGetAlertCountCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    int32_t AccountID = 0;
    int32_t AlertCount = 0;
    QString Message;
    QString Link;
    TKibMoreAlertInfoArray MoreAlerts;
};

struct TVeyGetTemplateProgressRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    int32_t Progress = 0;  // 0 to 100
};

struct TVeyGetTemplateCompleteRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    QString Template;
    QString PageURL;
    uint8_t DraftLeft = 0;
};

struct TJebCWSGetPingAutoDiscoveryCompleteRec {
    TVeyTaskActionRec Header;
    QString PingBackURL;
    QString TrackBackURL;
};

struct TVeyIndividualWeblogPingCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Byte = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t ServerID = 0;
    QString ServerName;
    QString ServerText2;
    QString ServerURL;
    uint8_t Trailing = 0;
};

struct TVeyWeblogPingCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Byte = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    uint8_t Trailing = 0;
};

struct TVeyPingServiceResultItemRec {
    TVeyTaskActionRec Header;
    uint8_t BlogByte = 0;
    int32_t BlogValue1 = 0;
    int32_t BlogValue2 = 0;
    QString PingURL;
    QString Message;
    uint8_t Answered = 0;
    uint8_t BlogLastByte = 0;
};
using TVeyPingServiceResultItemArray = QList<TVeyPingServiceResultItemRec>;

struct TVeyPingServiceCompleteRec {
    TVeyTaskActionRec Header;
    TVeyPingServiceResultItemArray Results;
};

struct TVeyURLPingReturnRec {
    TVeyTaskActionRec Header;
    uint8_t Result = 0;
    uint8_t PingBack = 0;  // 1 pingback, 0 trackback
    QString ResultText;
    QString TargetPage;
};
using TVeyURLPingReturnArray = QList<TVeyURLPingReturnRec>;

struct TVeyURLPingCompleteRec {
    TVeyTaskActionRec Header;
    TVeyURLPingReturnArray Results;
};

struct TVeyUploadMediaProgressRec {
    TVeyTaskActionRec Header;
    QString FileName;
    int32_t Value4 = 0;
    int32_t Progress = 0;
    int32_t Value2 = 0;
    int32_t Value1 = 0;
};

struct TVeyUploadMediaFileCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value1 = 0;
    uint8_t Byte1 = 0;
    int32_t Value2 = 0;
    uint8_t LeadingByte = 0;
    int32_t Value3 = 0;
    uint8_t Byte2 = 0;
    int32_t Value4 = 0;
    QString Text;
    QString URL;  // empty on failure
    QString MediaId;
};

struct TVeyPingResultRec {
    QString URL;
    int32_t Value = 0;
    TVeyExecutionStatusRec Status;
};
using TVeyPingResultArray = QList<TVeyPingResultRec>;

struct TVeyPublishPostCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t NewPost = 0;  // 1 new post, 0 edit
    uint8_t Result = 0;
    int32_t PostKey = 0;
    int32_t BlogID = 0;
    int32_t ArticleID = 0;
    uint8_t Flag = 0;
    QString Permalink;
    TVeyPingResultArray PingResults;  // left empty by the library
    uint8_t PingsFollow = 0;
    uint8_t PostByte = 0;
    TVeyCategoryArray Categories;
    QString Slug;
    TDateTime PostDate = NoDateTime;
    QString ArticleText;
    int16_t JobType = 0;
    QString ServerPostKey;  // the post's id on the server
    // The pictures that did not reach the blog, one line each with the
    // reason; empty when none failed.
    QString PictureFailures;
};

struct TVeyImportBlogCategoriesStatusRec {
    int32_t Value = 0;
    TVeyStringArray List1;
    TVeyStringArray List2;
    TVeyStringArray List3;
};

struct TVeyFailedImportRec {
    QString Text1;
    QString Text2;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t Reason = 0;  // holds the reason byte
    QString Text3;
};
using TVeyFailedImportArray = QList<TVeyFailedImportRec>;

struct TVeyBlogImportPostCompleteRec {
    int32_t BlogID = 0;
    uint8_t Stage = 0;
    TVeyTaskActionRec Header;
    TVeyImportBlogCategoriesStatusRec Categories;
    int32_t Total = 0;
    int32_t New = 0;
    int32_t Failed = 0;
    int32_t Existing = 0;
    int32_t RePublished = 0;
    int32_t RePublishFailed = 0;
    TVeyFailedImportArray FailedItems;
};
using TVeyBlogImportPostCompleteArray = QList<TVeyBlogImportPostCompleteRec>;

struct TVeyFailedGetPostRec {
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    TVeyFailedImportRec Failed;
};
using TVeyFailedGetPostArray = QList<TVeyFailedGetPostRec>;

// The publish step's request (OnPostProcess) and the handler's answer.
struct TKibPostPublishRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    uint8_t EditorKind = 0;
    TKibPostBlogListInfoRec Blog;
};

struct TKibPublishPostDetailRec {
    TVeyIntegerArray PingServerIDs;
    // What the host's job asks for the post: its categories (with the
    // blog's ids), the ones to create first, a page (ItemKind 1), a draft.
    TVeyCategoryArray Categories;
    TVeyCategoryArray NewCategories;
    uint8_t ItemKind = 0;
    uint8_t Draft = 0;
};
