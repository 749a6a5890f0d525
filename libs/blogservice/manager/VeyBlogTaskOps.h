#pragma once

// The protocol steps of the blog task's operations. Each runs on the task's
// thread with the task's mapper and writes its completion record; the task
// frame (VeyBlogTask.cpp) adds the header, the abort and the event.

#include "VeyBlogTaskIntf.h"
#include "VeyGenericBlogRecords.h"
#include "VeyHostRec.h"

#include <functional>

struct IVeyBlogApiMapper;
struct IVeyHTMLParser;

// What a step may use of its task.
struct TVeyTaskContext {
    TVeyHostRec& Host;
    std::function<bool()> Terminated;
    // A template-retrieval progress value as it stands (0 to 100).
    std::function<void(int32_t)> TemplateProgress = [](int32_t) {};
    // Whether the mapper's progress reaches the task's progress events.
    std::function<void(bool)> RelayMapperProgress = [](bool) {};
    // What else a stop of the task must end (a call outside the mapper); run
    // at once when the task is stopped already.
    std::function<void(std::function<void()>)> OnAbort = [](const std::function<void()>&) {};
};

// The values of the template retrieval that depend on the services and on
// the product; the two markers are those the template extractor looks for.
struct TVeyTemplateSettings {
    QString TitleMarker = QStringLiteral("6F1C2A9E4B7D03E5A8C1");
    QString ContentMarker = QStringLiteral("3D9B71E0C54A2F86");
    QString DraftTitle = QStringLiteral("Lumivo Draft for Template");
    QString DraftNotice = QStringLiteral(
        "This article is published by Tesmar Lumivo for blog template retrieval. Due to some "
        "unforeseen circumstances it could not be removed automatically. Please remove it "
        "manually.");
    QString DraftSlug = QStringLiteral(" lumivo-draft-for-template");
    QString DraftKeyword = QStringLiteral("Lumivo");
    QString ProductMark = QStringLiteral("TL");
    QString DefaultCategory = QStringLiteral("Tesmar");
    // Blog type 94 gets its template without a draft; this is its page.
    QString DirectTemplateHome;
    // Every wait of the retrieval is multiplied by this (tests shorten them).
    double WaitFactor = 1.0;
};
[[nodiscard]] TVeyTemplateSettings TemplateSettings();
void SetTemplateSettings(const TVeyTemplateSettings& settings);

namespace VeyTaskOps {

// A server's keyword text as a keyword list; the separators depend on the
// host's engine kind.
[[nodiscard]] QStringList SplitKeywords(const QString& text, int32_t engineKind);
[[nodiscard]] QString JoinKeywords(const QStringList& keywords);

// The address of a blog's site icon when the server names none.
[[nodiscard]] QString SiteIconURL(const TVeyHostRec& host);
// The comment feed of a post from the host's template.
[[nodiscard]] QString CommentFeedURL(QString feedTemplate, const QString& blogListURL,
                                     const QString& postID, const QString& blogID);
// How many comments a counting-mode download asks for.
[[nodiscard]] int32_t CountingModeNumber(bool countKnown, int32_t total, int32_t known,
                                         int32_t requested);

// How a hosted service's page names its trackback address without a look at
// the page (one rule fetches a page of its own).
enum class TVeyPingRuleKind : uint8_t {
    EntryToTrak,  // the page address with its first ".entry" made ".trak"
    DiaryId,      // up to "viewdiary.", "tb.b?diaryId=", the id up to the next "."
    FetchedPage,  // the endpoint's first use in the trackback page of the post
    Quote,        // the endpoint, then the text after "blog_" up to the next "."
    Article,      // the endpoint, the text after "article_", then "/trackback"
    Anchor,       // the page address in its own letter case with "#trackbacks"
    Diary,        // the endpoint, then the text after "diary,"
};

// One service: a rule matches a page whose lower-cased address contains one
// of the hosts.
struct TVeyPingDiscoveryRule {
    QString Service;
    TVeyPingRuleKind Kind = TVeyPingRuleKind::EntryToTrak;
    QStringList Hosts;
    QString Endpoint;  // the service's fixed address part, where the kind needs one
};

struct TVeyPingDiscoverySettings {
    QList<TVeyPingDiscoveryRule> Rules;  // tried in order; the first match decides
};

// The services' rules as they stand (built-in ones until replaced).
[[nodiscard]] TVeyPingDiscoverySettings PingDiscoverySettings();
void SetPingDiscoverySettings(const TVeyPingDiscoverySettings& settings);

// Fetches a page into bytes; the status is the download's.
using TVeyPageFetch =
    std::function<void(const QString& url, QByteArray& page, TVeyExecutionStatusRec& status)>;

// The categories of one blog (also read by the blog list and the import).
struct TVeyCategoryRead {
    TVeyExecutionStatusRec Status;
    uint8_t Supported = 1;
    QString Text;
    TVeyCategoryArray Categories;
    TVeyTagArray Tags;
};
[[nodiscard]] TVeyCategoryRead ReadCategories(IVeyBlogApiMapper& mapper,
                                              const TVeyTaskContext& task, const QString& blogID,
                                              const QString& blogURL);

void GetBlogLists(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                  TVeyTaskGetBlogListCompleteRec& record);
void ImportRecentPosts(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                       const TVeyTaskImportPostRec& request, TVeyTaskImportPostCompleteRec& record);
// How a post read differs for the callers that wait for it (the import).
struct TVeyPostReadRules {
    bool ReadPings = false;             // the post's trackback pings come too
    bool NamedCategoriesFinal = false;  // categories the post names are not read again
    bool NeedsTitleOrBody = false;      // a post without title and body fails (96)
};
void GetPost(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
             const TVeyTaskGetPostRec& request, TVeyTaskGetPostCompleteRec& record,
             const TVeyPostReadRules& rules = {});
// The trackback pings of a post; the status is the mapper's.
[[nodiscard]] TVeyExecutionStatusRec ReadTrackBackPings(IVeyBlogApiMapper& mapper,
                                                        const QString& postKey,
                                                        TVeyTrackBackPingArray& pings);
// False when no rule's service hosts the page; else the rule decided: the
// status's success byte (and nothing else of it) and the trackback address.
bool ApplyPingDiscoveryRule(const TVeyPingDiscoverySettings& settings, const QString& page,
                            const TVeyPageFetch& fetch, TVeyExecutionStatusRec& status,
                            QString& trackBack);
// The ping addresses of a page: a service's rule when one hosts it (its page
// fetched by the page-source library), else what the parser finds on the
// page. The status is that of the last step.
void DiscoverPingURLs(IVeyHTMLParser& parser, const QString& page, TVeyExecutionStatusRec& status,
                      QString& pingBack, QString& trackBack);
// One pingback or trackback; the status is the server's answer.
void PostPingBack(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                  const TVeyTaskPostPingBackRec& request, TVeyTaskPostPingBackCompleteRec& record);
void PostTrackBack(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                   const TVeyTaskPostTrackBackRec& request,
                   TVeyTaskPostTrackBackCompleteRec& record);
// What a ping task's description names.
[[nodiscard]] inline QString Subject(const TVeyTaskPostPingBackRec& request) {
    return request.Target;
}
[[nodiscard]] inline QString Subject(const TVeyTaskPostTrackBackRec& request) {
    return request.TrackBackURL;
}
// Ping servers: task types 11 and 16 and the weblog ping pool.
// The address a ping goes to: the default port of the scheme is left out.
[[nodiscard]] QString PingServerURL(const TVeyPingHostInfoRec& server);
struct TVeyServerPingAnswer {
    TVeyExecutionStatusRec Status;
    QString Message;
    uint8_t Answered = 0;
};
// One weblogUpdates ping of one server, the server's host record given to
// the mapper first; a server without address fails without a request.
[[nodiscard]] TVeyServerPingAnswer PingServer(IVeyBlogApiMapper& mapper,
                                              const TVeyPingHostInfoRec& server,
                                              const TVeyUIWeblogUpdatesPingInfoRec& info,
                                              int32_t pingType);
// A server that took the ping and did not answer in time has it: a read
// time-out counts as success, a connection time-out keeps no message.
void ApplyPingTimeouts(TVeyExecutionStatusRec& status);
// The ping a server's choice bytes ask for: weblogUpdates.ping (1) or
// extendedPing (2), with the basic or the full information.
void ChoosePing(const TVeyPingHostInfoRec& server, int32_t& pingType, bool& full);
void WeblogUpdatesPing(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                       const TVeyTaskWeblogUpdatesPingRec& request,
                       TVeyTaskWeblogUpdatesPingCompleteRec& record);
// Every server in order, each reported through onServer as it ends; a read
// time-out counts as success, a connection time-out keeps no message. A
// stop reports the server at hand aborted and pings no more.
void WeblogPing(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                const TVeyTaskWeblogPingRec& request, TVeyTaskWeblogPingCompleteRec& record,
                const std::function<void(TVeyIndividualWeblogPingCompleteRec&)>& onServer);
// The ping addresses of one page; addresses over 500 characters are dropped.
void GetPingAutoDiscovery(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                          const TJebCWSGetPingAutoDiscoveryRec& request,
                          TJebCWSGetPingAutoDiscoveryCompleteRec& record);
[[nodiscard]] inline QString Subject(const TVeyTaskWeblogUpdatesPingRec& request) {
    return request.Server.PingHostName + request.Server.PingPath;
}
[[nodiscard]] inline QString Subject(const TJebCWSGetPingAutoDiscoveryRec& request) {
    return request.PageURL;
}
// A weblog ping keeps the description its request gives.
[[nodiscard]] inline QString Subject(const TVeyTaskWeblogPingRec& request) {
    return request.Header.InfoText;
}
void GetTrackBackPing(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                      const TVeyTaskGetTrackBackPingRec& request,
                      TVeyTaskGetTrackBackPingCompleteRec& record);
void GetBlogCategories(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                       const TVeyTaskGetBlogCategoriesRec& request,
                       TVeyTaskGetBlogListCategoriesCompleteRec& record);
void GetAlertCount(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                   const TVeyTaskGetAlertCountRec& request,
                   TVeyTaskGetAlertCountCompleteRec& record);
void GetFirstAlert(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                   const TVeyTaskGetFirstAlertRec& request,
                   TVeyTaskGetFirstAlertCompleteRec& record);
void AddBlogListCategory(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                         const TKibTaskAddBlogListCategoryInfoRec& request,
                         TKibTaskAddBlogListCategoryCompleteRec& record);
void PrepareLogin(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                  const TVeyTaskPrepareLoginRec& request, TVeyTaskPrepareLoginCompleteRec& record);
void Login(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper, const TVeyTaskLoginRec& request,
           TVeyTaskLoginCompleteRec& record);
void SyncComments(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                  const TKibTaskGetCommentsInfoRec& request,
                  TKibTaskGetCommentsCompleteRec& record);
void GetCommentCount(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                     const TKibTaskGetCommentCountInfoRec& request,
                     TKibTaskGetCommentCountCompleteRec& record);
void NewComment(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                const TKibTaskNewCommentInfoRec& request, TKibTaskNewCommentCompleteRec& record);
void EditComment(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TKibTaskEditCommentInfoRec& request, TKibTaskEditCommentCompleteRec& record);
void DeleteComment(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                   const TKibTaskDeleteCommentInfoRec& request,
                   TKibTaskDeleteCommentCompleteRec& record);
void GetComments(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TVeyTaskGetCommentsRec& request, TVeyTaskGetCommentsCompleteRec& record);
void SignUp(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
            const TVeyTaskSignUpInfoRec& request, TVeyTaskSignUpCompleteRec& record);
void NewCategory(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TKibTaskNewCategoryInfoRec& request, TKibTaskNewCategoryCompleteRec& record);
void CreateBlog(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                const TVeyTaskCreateBlogInfoRec& request, TVeyTaskCreateBlogCompleteRec& record);

void GetTemplate(const TVeyTaskContext& task, IVeyBlogApiMapper& mapper,
                 const TVeyTaskGetTemplateRec& request, TVeyTaskGetTemplateCompleteRec& record);
// The draft post that carries the markers, by blog type and engine kind.
[[nodiscard]] TVeyUINewPostInfoRec TemplateDraft(const TVeyHostRec& host,
                                                 const TVeyTemplateSettings& settings,
                                                 const TVeyCategoryRec& category);

// Frees the alert icons a completion carried.
void FreeAlertIcons(TVeyTaskGetAlertCountCompleteRec& record);

// What a completion lets go of once its event has run.
template <class Rec>
void AfterEvent(Rec&) {}
inline void AfterEvent(TVeyTaskGetAlertCountCompleteRec& record) {
    FreeAlertIcons(record);
}
inline void AfterEvent(TKibTaskGetCommentCountCompleteRec& record) {
    record.Counts.clear();
}

}  // namespace VeyTaskOps
