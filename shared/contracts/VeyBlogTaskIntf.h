#pragma once

// The blog task: a thread that performs one blog operation for one account
// through its own API mapper and reports through events on its own thread.
// A task made empty (export GetBlogTask) starts when its request is set.
// Records passed to events belong to the task and are valid during the call.
// Operation order is the binary contract.

#include "Interfaces.h"
#include "JebLibTypes.h"
#include "LannixIntf.h"
#include "VeyBlogManagerRecords.h"

#include <QStringList>

#include <functional>
#include <memory>

// What a task knows of its blog: the host's connection data and the account.
struct TVeyTaskBlogInfoRec {
    TVeyHostInfoRec Host;
    QString Text1;  // the blog's server id
    int32_t BlogID = 0;
    QString DisplayText;
    QString Text2;
    QString BlogURL;
    TVeyAccountAuthenticationRec Account;
};

// The head of every task request: the header, then the blog.
struct TVeyTaskRequestRec {
    TVeyTaskActionRec Header;
    TVeyTaskBlogInfoRec Blog;
};

struct TVeyTaskGetBlogListsRec : TVeyTaskRequestRec {};

struct TVeyTaskDeletePostRec : TVeyTaskRequestRec {
    TKibDBPostInfoRec Post;
    QString PostKey;
    QString Permalink;     // as stored: site providers tell a draft from a post by it
    uint8_t ItemKind = 0;  // 0 post, 1 page
};

struct TVeyTaskGetCommentsRec : TVeyTaskRequestRec {
    int32_t ArticleID = 0;
    QString PostKey;
    int32_t PostID = 0;
    QString URL;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
};

struct TVeyTaskGetTemplateRec : TVeyTaskRequestRec {
    int32_t BlogID = 0;
    QString Template;  // the folder the template goes to
};

struct TVeyTaskGetUserInfoRec : TVeyTaskRequestRec {};

struct TVeyTaskGetAlertCountRec : TVeyTaskRequestRec {
    int32_t Count = 0;
    uint8_t HostKind = 0;
};

struct TKibTaskAddBlogListCategoryInfoRec : TVeyTaskRequestRec {
    QString Name;
    QString Description;
};

struct TVeyTaskPrepareLoginRec : TVeyTaskRequestRec {};

struct TVeyTaskLoginRec : TVeyTaskRequestRec {
    QString Text1;
    QString Text2;
    QString Verifier;
};

struct TKibTaskGetCommentCountInfoRec : TVeyTaskRequestRec {
    QString PostKey;
};

struct TKibTaskNewCommentInfoRec : TVeyTaskRequestRec {
    QString PostKey;
    TKibCommentInfoRec Comment;
};

struct TKibTaskEditCommentInfoRec : TVeyTaskRequestRec {
    QString PostKey;
    int32_t Value = 0;
    TKibCommentInfoRec Comment;
};

struct TKibTaskDeleteCommentInfoRec : TVeyTaskRequestRec {
    QString CommentKey;
};

// A comment synchronisation: one comment, the comments of one post or of
// the whole blog; the header's task type 72 asks for the counting mode.
struct TKibTaskGetCommentsInfoRec : TVeyTaskRequestRec {
    QString PostKey;
    QString CommentKey;
    int32_t Count = 0;
    TDateTime Since = NoDateTime;
    uint8_t StatusFilter = 0;
    uint8_t Further = 0;
    TKibCommentInfoRec Reference;  // the newest comment known
    int32_t Known = 0;             // the number of comments known
};

struct TVeyTaskSignUpInfoRec : TVeyTaskRequestRec {
    TKibAccountSignUpInfoRec SignUp;
};

struct TKibTaskNewCategoryInfoRec : TVeyTaskRequestRec {
    QString Name;
    QString Description;
};

struct TVeyTaskCreateBlogInfoRec : TVeyTaskRequestRec {
    TKibAccountCreateBlogInfoRec Blog2;
};

// ------------------------------------------------------------ publishing

// A published article in post form. The three files hold the body's HTML;
// an article without an intro split has no intro and more-text file.
struct TVeyArticleInfoRec {
    uint8_t RecordKind = 0;
    int32_t ArticleID = 0;
    QString Text2;
    QString Title;  // plain text: the protocol writers escape it
    QString IntroFile;
    QString Excerpt;
    QString MoreTextFile;
    QString FullContentFile;
    uint8_t AllowComments = 255;
    uint8_t AllowPings = 255;
    uint8_t EditorKind = 0;
    TVeyStringArray TagNames;
    TDateTime CreationDate = NoDateTime;
    TDateTime PublishDate = NoDateTime;
    uint8_t DateSetting = 0;
    uint8_t UTCOption = 0;
    double TimeZoneOffset = 0;
    QString Text7;
    // 0 explicit date, 1 per-blog date, 2 now; plus 4 when moved to UTC
    uint8_t DateKind = 0;
    QString Text3;
    QString Text6;
    QString Text8;
    uint8_t Byte = 0;
};

// Link kinds of a post's picture.
inline constexpr uint8_t kVeyPictureLinkNone = 0;
inline constexpr uint8_t kVeyPictureLinkSelf = 1;
inline constexpr uint8_t kVeyPictureLinkAddress = 2;

struct TVeyImageLinkRec {
    QString URL;
    uint8_t State = 0;
};

// One picture of a post: its local file and, once uploaded, its addresses.
struct TVeyPhotoRec {
    int32_t PictureID = 0;
    int32_t StoredPictureID = 0;
    QString FilePath;
    QString FileName;  // the name it goes to the blog under; empty: the file's own
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t LinkKind = kVeyPictureLinkNone;
    uint8_t Variant = 0;  // 2: a separate full-size file
    uint8_t Uploaded = 0;
    TVeyImageLinkRec Link1;  // the uploaded picture
    TVeyImageLinkRec Link2;  // its full-size copy or page, when it has one
    TVeyExecutionStatusRec Status;
};
using TVeyPhotoArray = QList<TVeyPhotoRec>;

struct TVeyTagFootnoteInfoRec {
    TVeyStringArray Tags;
    TVeyStringArray Providers;
    QString FootnoteOption;
};

struct TKibPostArticleRec {
    TVeyArticleInfoRec Article;
    TVeyPhotoArray Photos;
    TVeyTagFootnoteInfoRec Footnote;
    uint8_t PassThroughA = 0;
    uint8_t PassThroughB = 0;
};

// The same article for a list of blogs: one article entry.
struct TVeyArticleRec {
    QList<TVeyArticleInfoRec> Articles;
    TVeyPhotoArray Photos;
    TVeyTagFootnoteInfoRec Footnote;
    uint8_t PassThroughA = 0;
};

// What a post carries besides the article: kind, categories, pings and the
// server's copy when it is edited.
struct TVeyPostPropertyRec {
    uint8_t LeadingByte = 0;
    uint8_t ItemKind = 0;  // 1: a page
    int16_t JobType = 0;
    int32_t PostID = 0;  // the local post row
    TVeyIntegerArray PingServerIDs;
    TVeyPingURLArray Pings;  // Value: 0 pingback, 1 trackback
    TVeyCategoryArray Categories;
    TVeyCategoryArray OtherCategories;
    TVeyCategoryArray NewCategories;
    uint8_t Draft = 0;
    QString Keywords;
    QString PostKey;  // empty: a new post
    QString Permalink;
    TDateTime PostDate = NoDateTime;
    QString Slug;
    QString PostPassword;
    int32_t HostValue1 = 0;
    int32_t HostValue2 = 0;
    QString PublishKey;         // the host's mark of a new post
    uint8_t SeekPublished = 0;  // 1: a post with the mark may exist already
    // Media the blog made for this post only: removed again when the post
    // call fails.
    TVeyStringArray UploadedMedia;
};

struct TVeyTaskNewPostInfoRec : TVeyTaskRequestRec {
    TVeyPostPropertyRec Property;
    TVeyArticleInfoRec Article;
    TKibBlogSignatureRec Signature;
};

struct TVeyTaskEditPostInfoRec : TVeyTaskNewPostInfoRec {};

struct TVeyTaskUploadMediaInfoRec : TVeyTaskRequestRec {
    QString FilePath;
    QString FileName;
    QString MimeType;
    TVeyBlogPhotoRec Photo;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    uint8_t Option = 0;
};

struct TVeyPingBackResultRec {
    TVeyPingURLItemRec Ping;
    uint8_t Success = 0;
    QString Message;
};
using TVeyPingBackResultArray = QList<TVeyPingBackResultRec>;

struct TVeyTaskNewPostCompleteRec {
    TVeyTaskActionRec Header;
    TVeyArticleInfoRec Article;
    int32_t BlogID = 0;
    QString BlogName;
    QString BlogURL;
    uint8_t ItemKind = 0;
    int16_t JobType = 0;
    TVeyIntegerArray PingServerIDs;
    TVeyPingURLArray Pings;
    int32_t PostID = 0;
    QString PostKey;  // the server's id
    QString Permalink;
    TDateTime PostDate = NoDateTime;
    uint8_t AllowComments = 255;
    uint8_t AllowPings = 255;
    uint8_t Draft = 0;
    TVeyCategoryArray Categories;
    TVeyCategoryArray CreatedCategories;
    TVeyPingBackResultArray PingResults;
    // Pictures that could not be sent, one line each, for the job's alert.
    QString PictureFailures;
    uint8_t MediaRemoved = 0;  // 1: the post failed and its uploaded media went
};

struct TVeyTaskEditPostCompleteRec : TVeyTaskNewPostCompleteRec {
    uint8_t Result = 0;
};

using TVeyTaskUploadMediaFileCompleteRec = TVeyUploadMediaFileCompleteRec;

// Completion records. Most have the layout of the host's record.
struct TVeyTaskGetCommentsCompleteRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    int32_t PostID = 0;
    uint8_t Found = 0;
    TDateTime DownloadTime = NoDateTime;
    QString FeedText;
    TKibCommentInfoArray Comments;
};
using TVeyTaskGetTemplateCompleteRec = TVeyGetTemplateCompleteRec;
using TVeyTaskGetTemplateProgressRec = TVeyGetTemplateProgressRec;
using TVeyTaskGetUserInfoCompleteRec = TVeyGetUserInfoCompleteRec;
using TVeyTaskGetAlertCountCompleteRec = TVeyGetAlertCountCompleteRec;
using TKibTaskAddBlogListCategoryCompleteRec = TKibAddBlogListCategoryCompleteRec;
using TVeyTaskPrepareLoginCompleteRec = TKibBMPrepareLoginCompleteRec;
using TVeyTaskLoginCompleteRec = TKibBMLoginCompleteRec;
using TKibTaskNewCommentCompleteRec = TKibNewCommentCompleteRec;
using TKibTaskEditCommentCompleteRec = TKibEditCommentCompleteRec;
using TKibTaskDeleteCommentCompleteRec = TKibDeleteCommentCompleteRec;
using TKibTaskNewCategoryCompleteRec = TKibNewCategoryCompleteRec;
using TVeyTaskSignUpCompleteRec = TKibSignUpCompleteRec;
using TKibTaskGetCommentsCompleteRec = TKibGetCommentsCompleteRec;
using TVeyTaskCreateBlogCompleteRec = TKibCreateBlogCompleteRec;

struct TKibTaskGetCommentCountCompleteRec : TKibGetCommentCountCompleteRec {
    int32_t Extra = 0;
};

// One post as a server returned it.
struct TVeyImportedPostRec {
    QString PostKey;  // the server's id
    QString Title;
    QString Content;
    QString MoreText;
    QString Link;
    QString Excerpt;
    QStringList Keywords;
    TDateTime PostDate = NoDateTime;
    TVeyCategoryArray Categories;
    TVeyStringArray TrackbackURLs;
};
using TVeyImportedPostArray = QList<TVeyImportedPostRec>;

// The recent posts of a blog, for an import.
struct TVeyTaskImportPostRec : TVeyTaskRequestRec {
    int32_t Count = 0;
    uint8_t ItemKind = 0;  // 0 posts, 1 pages
};

struct TVeyTaskImportPostCompleteRec {
    TVeyTaskActionRec Header;
    TVeyTaskBlogInfoRec Blog;
    uint8_t ItemKind = 0;
    uint8_t CategoriesSupported = 1;
    uint8_t HasContent = 0;     // some post has a title and a body
    uint8_t HasCategories = 0;  // some post has a category
    TVeyCategoryArray Categories;
    TVeyTagArray Tags;
    TVeyImportedPostArray Posts;
};

// One post read back from its blog.
struct TVeyTaskGetPostRec : TVeyTaskRequestRec {
    QString PostKey;
    QString Permalink;  // used when the answer names none
    uint8_t SkipPost = 0;
    uint8_t SkipCategories = 0;
    uint8_t ItemKind = 0;
};

// One trackback ping a post received.
struct TVeyTrackBackPingItemRec {
    QString Title;
    QString URL;
    QString Address;
};
using TVeyTrackBackPingArray = QList<TVeyTrackBackPingItemRec>;

struct TVeyTaskGetPostCompleteRec {
    TVeyTaskActionRec Header;
    int32_t BlogID = 0;
    uint8_t ItemKind = 0;
    TVeyImportedPostRec Post;
    TVeyTrackBackPingArray Pings;
};

// The trackback pings of one post.
struct TVeyTaskGetTrackBackPingRec : TVeyTaskRequestRec {
    QString PostKey;
    int32_t Value = 0;  // handed to the completion
};

struct TVeyTaskGetTrackBackPingCompleteRec {
    TVeyTaskActionRec Header;
    QString PostKey;
    int32_t Value = 0;
    TVeyTrackBackPingArray Pings;
};

// The categories of one blog.
struct TVeyTaskGetBlogCategoriesRec : TVeyTaskRequestRec {};

struct TVeyTaskGetBlogListCategoriesCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Supported = 1;  // 0: the blog has no categories to read
    TVeyCategoryArray Categories;
    TVeyTagArray Tags;
};

// One pingback: the target page told, through its pingback server, that
// the post links to it.
struct TVeyTaskPostPingBackRec {
    TVeyTaskActionRec Header;
    QString Target;
    QString Permalink;  // the linking post
    QString Server;     // the target's pingback server
};

struct TVeyTaskPostPingBackCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Result = 0;  // 1: the server took it
    QString Message;
};

// One trackback to the address a page gives.
struct TVeyTaskPostTrackBackRec {
    TVeyTaskActionRec Header;
    QString TrackBackURL;
    QString PostURL;
    QString BlogName;
    QString Excerpt;
    QString Title;
};

struct TVeyTaskPostTrackBackCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Result = 0;  // 1: the server took it
};

// One ping: the server and the blog it announces.
struct TVeyTaskWeblogUpdatesPingRec {
    TVeyTaskActionRec Header;
    TVeyPingHostInfoRec Server;
    int32_t Kind = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString BlogName;
    QString BlogURL;
    QString Text3;
    QString Text4;  // stays empty
    TVeyStringArray Texts;
    uint8_t LastByte = 0;
};

struct TVeyTaskWeblogUpdatesPingCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Kind = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    int32_t ServerID = 0;
    QString ServerName;
    QString ServerText2;
    QString PingURL;
    QString Message;
    uint8_t Answered = 0;
    uint8_t LastByte = 0;
};

// One blog announced to a list of ping servers (task type 16): a report per
// server, then one with every server's result.
struct TVeyTaskWeblogPingRec {
    TVeyTaskActionRec Header;
    uint8_t Byte = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    QString BlogName;
    QString BlogURL;
    QList<TVeyPingHostInfoRec> Servers;
    uint8_t Trailing = 0;
};

struct TVeyTaskWeblogPingResultRec {
    int32_t ServerID = 0;
    QString ServerName;
    QString ServerText2;
    QString ServerURL;
    QString Message;
    uint8_t Result = 0;  // the server's answer flag
    uint8_t Trailing = 0;
};
using TVeyTaskWeblogPingResultArray = QList<TVeyTaskWeblogPingResultRec>;

struct TVeyTaskWeblogPingCompleteRec {
    TVeyTaskActionRec Header;
    uint8_t Byte = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    TVeyTaskWeblogPingResultArray Results;  // one per server, in the request's order
    uint8_t Trailing = 0;
};

// The first alert of an account of the hosted service.
struct TVeyTaskGetFirstAlertRec : TVeyTaskRequestRec {
    int32_t Value = 0;  // handed to the completion
};

struct TVeyTaskGetFirstAlertCompleteRec {
    TVeyTaskActionRec Header;
    int32_t Value = 0;
    int32_t AccountID = 0;
    QString Message;
    QString Link;
};

struct TVeyTaskProgressRec {
    TVeyTaskActionRec Header;
    int32_t Progress = 0;
    int32_t ValueA = 0;
    QString Text;
    int32_t ValueB = 0;
    int32_t ValueC = 0;
};

using TVeyTaskActionEvent = std::function<void(TVeyTaskActionRec& header)>;
using TVeyTaskProgressEvent = std::function<void(TVeyTaskProgressRec& progress, int32_t value)>;
using TVeyTaskVerifyCodeEvent =
    std::function<void(TVeyVerifyCodeInfoRec& request, uint8_t& answer)>;
// Called once when the run is over, with the task itself; not silenced by a
// forced cancel, so whoever keeps the task can let it go.
using TVeyTaskRunOverEvent = std::function<void(IInterface* task)>;
template <class Rec>
using TVeyTaskCompleteEvent = std::function<void(Rec& record)>;

// task type, request record, completion record, name of the event and setter
#define VEY_BLOG_TASK_OPERATIONS(X)                                                                \
    X(1, TVeyTaskGetBlogListsRec, TVeyTaskGetBlogListCompleteRec, GetBlogListComplete,             \
      GetBlogLists)                                                                                \
    X(2, TVeyTaskNewPostInfoRec, TVeyTaskNewPostCompleteRec, NewPostComplete, NewPost)             \
    X(3, TVeyTaskEditPostInfoRec, TVeyTaskEditPostCompleteRec, EditPostComplete, EditPost)         \
    X(4, TVeyTaskDeletePostRec, TVeyTaskDeletePostCompleteRec, DeletePostComplete, DeletePost)     \
    X(5, TVeyTaskImportPostRec, TVeyTaskImportPostCompleteRec, ImportPostComplete, ImportPost)     \
    X(6, TVeyTaskGetBlogCategoriesRec, TVeyTaskGetBlogListCategoriesCompleteRec,                   \
      GetBlogCategoriesComplete, GetBlogCategories)                                                \
    X(8, TVeyTaskUploadMediaInfoRec, TVeyTaskUploadMediaFileCompleteRec, UploadMediaFileComplete,  \
      UploadMediaFile)                                                                             \
    X(9, TVeyTaskGetPostRec, TVeyTaskGetPostCompleteRec, GetPostComplete, GetPost)                 \
    X(10, TVeyTaskGetTrackBackPingRec, TVeyTaskGetTrackBackPingCompleteRec,                        \
      GetTrackBackPingComplete, GetTrackBackPing)                                                  \
    X(11, TVeyTaskWeblogUpdatesPingRec, TVeyTaskWeblogUpdatesPingCompleteRec,                      \
      WeblogUpdatesPingComplete, WeblogUpdatesPing)                                                \
    X(12, TVeyTaskPostPingBackRec, TVeyTaskPostPingBackCompleteRec, PostPingBackComplete,          \
      PostPingBack)                                                                                \
    X(13, TVeyTaskPostTrackBackRec, TVeyTaskPostTrackBackCompleteRec, PostTrackBackComplete,       \
      PostTrackBack)                                                                               \
    X(14, TVeyTaskGetCommentsRec, TVeyTaskGetCommentsCompleteRec, GetCommentComplete, GetComments) \
    X(15, TJebCWSGetPingAutoDiscoveryRec, TJebCWSGetPingAutoDiscoveryCompleteRec,                  \
      GetPingAutoDiscoveryComplete, GetPingAutoDiscovery)                                          \
    X(16, TVeyTaskWeblogPingRec, TVeyTaskWeblogPingCompleteRec, WeblogPingComplete, WeblogPing)    \
    X(17, TVeyTaskGetTemplateRec, TVeyTaskGetTemplateCompleteRec, GetTemplateComplete,             \
      GetTemplate)                                                                                 \
    X(18, TVeyTaskGetUserInfoRec, TVeyTaskGetUserInfoCompleteRec, GetUserInfoComplete,             \
      GetUserInfo)                                                                                 \
    X(19, TVeyTaskGetAlertCountRec, TVeyTaskGetAlertCountCompleteRec, GetAlertCountComplete,       \
      GetAlertCount)                                                                               \
    X(21, TKibTaskAddBlogListCategoryInfoRec, TKibTaskAddBlogListCategoryCompleteRec,              \
      AddBlogListCategoryComplete, AddBlogListCategoryInfo)                                        \
    X(22, TVeyTaskPrepareLoginRec, TVeyTaskPrepareLoginCompleteRec, PrepareLoginComplete,          \
      PrepareLogin)                                                                                \
    X(23, TVeyTaskLoginRec, TVeyTaskLoginCompleteRec, LoginComplete, Login)                        \
    X(26, TKibTaskGetCommentsInfoRec, TKibTaskGetCommentsCompleteRec, GetCommentsComplete,         \
      GetCommentsInfo)                                                                             \
    X(27, TKibTaskGetCommentCountInfoRec, TKibTaskGetCommentCountCompleteRec,                      \
      GetCommentCountComplete, GetCommentCountInfo)                                                \
    X(28, TKibTaskNewCommentInfoRec, TKibTaskNewCommentCompleteRec, NewCommentComplete,            \
      NewCommentInfo)                                                                              \
    X(29, TKibTaskEditCommentInfoRec, TKibTaskEditCommentCompleteRec, EditCommentComplete,         \
      EditCommentInfo)                                                                             \
    X(30, TKibTaskDeleteCommentInfoRec, TKibTaskDeleteCommentCompleteRec, DeleteCommentComplete,   \
      DeleteCommentInfo)                                                                           \
    X(34, TVeyTaskGetFirstAlertRec, TVeyTaskGetFirstAlertCompleteRec, GetFirstAlertComplete,       \
      GetFirstAlert)                                                                               \
    X(35, TVeyTaskSignUpInfoRec, TVeyTaskSignUpCompleteRec, SignUpComplete, SignUpInfo)            \
    X(39, TKibTaskNewCategoryInfoRec, TKibTaskNewCategoryCompleteRec, NewCategoryComplete,         \
      NewCategoryInfo)                                                                             \
    X(40, TVeyTaskCreateBlogInfoRec, TVeyTaskCreateBlogCompleteRec, CreateBlogComplete,            \
      CreateBlogInfo)

// The events a starter hands to a new task, read once by its constructor.
struct TKibBlogTaskEventRec {
    TVeyTaskActionEvent OnTaskAction;
#define VEY_BUNDLE_FIELD(Type, Req, Rec, Event, Setter) TVeyTaskCompleteEvent<Rec> On##Event;
    VEY_BLOG_TASK_OPERATIONS(VEY_BUNDLE_FIELD)
#undef VEY_BUNDLE_FIELD
    TVeyTaskCompleteEvent<TVeyTaskGetTemplateProgressRec> OnGetTemplateProgress;
    // One server of a weblog ping (task type 16) is over.
    TVeyTaskCompleteEvent<TVeyIndividualWeblogPingCompleteRec> OnIndividualWeblogPingComplete;
    TVeyTaskProgressEvent OnProgress;
    TVeyTaskVerifyCodeEvent OnVerifyCode;
    TJovDBAuthenticateToken Session;
    uint8_t ClientMode = 0;
    TVeyTaskRunOverEvent OnRunOver;
    // Kept by the task until its run is over or it goes.
    std::shared_ptr<void> Keep;
};

struct IVeyBlogTask : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{E2A7C4D1-6B39-4F85-A0D2-3C9B7E15F468}");

    virtual bool Abort() = 0;
    // Aborts when the id is the task's, or always with force; force also
    // detaches every event so that nothing more is reported.
    virtual bool Cancel(int32_t taskID, bool force) = 0;
    virtual void Stop() = 0;
    virtual void Kill() = 0;
    virtual int32_t GetTaskID() = 0;
    virtual uint32_t GetThreadID() = 0;
    virtual void SetTaskID(int32_t value) = 0;
    virtual void Idle() = 0;
    virtual void Resume() = 0;
    virtual int32_t WaitFor() = 0;

    virtual TVeyTaskActionEvent GetOnTaskAction() = 0;
    virtual TVeyTaskProgressEvent GetOnProgress() = 0;
    virtual void SetOnTaskAction(TVeyTaskActionEvent handler) = 0;
    virtual void SetOnProgress(TVeyTaskProgressEvent handler) = 0;
#define VEY_TASK_EVENT_SETTER(Type, Req, Rec, Event, Setter) \
    virtual void SetOn##Event(TVeyTaskCompleteEvent<Rec> handler) = 0;
    VEY_BLOG_TASK_OPERATIONS(VEY_TASK_EVENT_SETTER)
#undef VEY_TASK_EVENT_SETTER
    virtual void SetOnGetTemplateProgress(
        TVeyTaskCompleteEvent<TVeyTaskGetTemplateProgressRec> handler) = 0;
    virtual void SetOnIndividualWeblogPingComplete(
        TVeyTaskCompleteEvent<TVeyIndividualWeblogPingCompleteRec> handler) = 0;
    virtual void SetOnVerifyCode(TVeyTaskVerifyCodeEvent handler) = 0;
    virtual void SetSession(const TJovDBAuthenticateToken& token) = 0;
    virtual void SetClientMode(uint8_t mode) = 0;

#define VEY_TASK_REQUEST_SETTER(Type, Req, Rec, Event, Setter) \
    virtual void Set##Setter(const Req& request) = 0;
    VEY_BLOG_TASK_OPERATIONS(VEY_TASK_REQUEST_SETTER)
#undef VEY_TASK_REQUEST_SETTER

    // True when the answer belongs to this task (its thread id).
    virtual bool SetVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) = 0;

protected:
    ~IVeyBlogTask() = default;
};
