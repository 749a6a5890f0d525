#pragma once

#include "DataSet.h"
#include "KibPostArchiveJobs.h"
#include "KibPublishRecords.h"

#include <functional>

class TVeyBlogListDataController;

// Node kinds (TaskType).
namespace ArchiveNode {
inline constexpr uint8_t Account = 0;
inline constexpr uint8_t Blog = 1;
inline constexpr uint8_t Post = 2;
inline constexpr uint8_t Page = 3;
inline constexpr uint8_t Pings = 4;
inline constexpr uint8_t Ping = 5;
}  // namespace ArchiveNode

// Node states (State); 13 is never kept, it removes the blog's branch.
namespace ArchiveState {
inline constexpr uint8_t Published = 0;
inline constexpr uint8_t PublishedNow = 1;
inline constexpr uint8_t Publishing = 2;
inline constexpr uint8_t PublishFailed = 3;
inline constexpr uint8_t PublishIncomplete = 4;
inline constexpr uint8_t PublishRemoved = 5;
inline constexpr uint8_t PublishCancelled = 6;
inline constexpr uint8_t Updated = 7;
inline constexpr uint8_t Updating = 8;
inline constexpr uint8_t UpdateFailed = 9;
inline constexpr uint8_t UpdateIncomplete = 10;
inline constexpr uint8_t UpdateRemoved = 11;
inline constexpr uint8_t Deleted = 13;
inline constexpr uint8_t Deleting = 14;
inline constexpr uint8_t DeleteFailed = 15;
inline constexpr uint8_t DeleteRemoved = 17;
inline constexpr uint8_t DeleteCancelled = 18;
inline constexpr uint8_t PingsWaiting = 19;
inline constexpr uint8_t PingsSent = 20;
inline constexpr uint8_t PingsSending = 21;
inline constexpr uint8_t Scheduled = 24;
}  // namespace ArchiveState

// Context menus that the editor owns; -1 opens none.
inline constexpr int kArchiveMenuNone = -1;

struct TVeyBlogArchiveRec {
    int32_t Id = 0;
    int32_t Pid = 0;
    int32_t BlogId = 0;
    uint8_t TaskType = 0;
    QString ValueName;
    uint8_t State = 0;
    TDateTime ScheduleTime = NoDateTime;
    bool IsDraft = false;
    QString ValueLink;
    TKibErrorInfoRec Error;
    int32_t Tag = 0;
    int32_t AccountImageIndex = -1;
};
using TVeyBlogArchiveArray = QList<TVeyBlogArchiveRec>;

// The places where one article is published, as a tree of account, blog,
// post (or page) and ping nodes.
class TdmBlogArchive {
public:
    TdmBlogArchive();
    ~TdmBlogArchive();
    TdmBlogArchive(const TdmBlogArchive&) = delete;
    TdmBlogArchive& operator=(const TdmBlogArchive&) = delete;

    // Where post deletions and the blog-task questions go; null: not available.
    void SetPublishing(const IKibPublishing* Publishing) { publishing_ = Publishing; }
    [[nodiscard]] const IKibPublishing& Publishing() const {
        return publishing_ ? *publishing_ : KibNoPublishing();
    }

    // What a node of the state shows; the text of notes (1) and (2) needs
    // the row, so NodeTitle takes it.
    [[nodiscard]] static int MenuKindOfState(int state);
    [[nodiscard]] static int ImageOfState(int state, bool isDraft);

    void AddOrUpdateNode(const TVeyBlogArchiveRec& Node);
    void AddNodes(const TVeyBlogArchiveArray& Nodes);
    void Clear();
    [[nodiscard]] bool IsEmpty() const;
    void RemoveNode(int32_t Id, bool DropEmptyParent);
    void RemoveBlogBranch(int32_t BlogId);
    void SetNodeState(int32_t Id, uint8_t State);
    void SetChildrenState(int32_t ParentId, uint8_t State);
    [[nodiscard]] int32_t FindChild(int32_t ParentId, uint8_t Kind);
    void SetPostState(int32_t BlogId, uint8_t State, const QString& Link, bool IsDraft);
    void SetPostStateEx(int32_t BlogId, uint8_t State, TDateTime ScheduleTime,
                        const TKibErrorInfoRec& Error, const QString& Link, bool IsDraft);
    void UpdatePings(int32_t BlogId, uint8_t PingState, const TKibArchivePingArray& Pings);
    void RemovePings(int32_t BlogId);
    void SetPingsSent(int32_t BlogId);
    void SetPingsSending(int32_t BlogId);
    void GetFocusedNode(TVeyBlogArchiveRec& Node);
    [[nodiscard]] QString GetNodeName(int32_t Id);
    [[nodiscard]] QString GetNodeLink(int32_t Id);
    [[nodiscard]] bool HasLink();
    void CopyLink();
    void ActivateFocused();
    [[nodiscard]] bool CanDeleteFocused();
    void DeleteFocused();
    void SetArticleId(int32_t ArticleId) { articleId_ = ArticleId; }
    [[nodiscard]] int32_t ArticleId() const { return articleId_; }
    void SetPostStatus(int32_t BlogId, int16_t Status);
    [[nodiscard]] int GetHalfRowCount() const;
    // The blogs that hold the article's post or page now, each once.
    [[nodiscard]] int PublishedBlogCount();
    [[nodiscard]] int32_t NextNegativeId() { return --negativeId_; }
    // Moves the tree's cursor to the node; false when there is none.
    bool FocusNode(int32_t Id);

    std::function<void(int32_t BlogId)> OnPublishDraft;
    std::function<void(QString& Title)> GetArticleTitle;
    std::function<void(int Count)> OnCountChanged;
    // The error-details window: (alert kind, node, article title, blog name)
    // -> 1 to publish again; the alert-details wizard unless a test sets it.
    std::function<int(int AlertKind, const TVeyBlogArchiveRec& Node, const QString& Title,
                      const QString& BlogName)>
        ShowErrorDetails;
    // The delete question: (message, out archive only) -> 6 for Yes. The
    // delete-post dialog unless set.
    std::function<int(const QString& Message, bool& ArchiveOnly)> AskDelete;
    // Opens an address; the application's shell opener unless set.
    std::function<void(const QString& Address)> OpenLink;

    TClientDataSet cdsBlogArchive{QStringLiteral("cdsBlogArchive")};
    TClientDataSet cdsBlogArchiveClone{QStringLiteral("cdsBlogArchiveClone")};

private:
    void CalcFields(TClientDataSet& ds);
    bool Locate(int32_t Id);
    void WriteNode(const TVeyBlogArchiveRec& Node, bool IsNew, const QString& ParentLink);
    void EnsureParents(int32_t BlogId);
    void DeleteWithDescendants(int32_t Id);
    void RaiseCount();
    void ShowDetails(const TVeyBlogArchiveRec& Node, int AlertKind);
    void Open(const TVeyBlogArchiveRec& Node);

    TVeyBlogListDataController* controller_ = nullptr;
    int32_t articleId_ = 0;
    int32_t negativeId_ = 0;
    const IKibPublishing* publishing_ = nullptr;
};
