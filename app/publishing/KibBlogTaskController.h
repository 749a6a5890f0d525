#pragma once

#include "KibDataMyArticle.h"

#include "KibBlogTaskList.h"
#include "KibPublishRecords.h"
#include "LannixArticleIntf.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TMessageWindow;
struct TJovDBAuthenticateToken;
struct TVeyNMPublishBlogToRec;

// The one blog task controller: publish requests through the wizard to the
// network task manager, and the outbox list. What it reaches of the store,
// options and task manager comes in through its services.
class TKibBlogTaskController {
public:
    struct TServices {
        std::function<TJovArticlePostListInfoArray(uint8_t Kind, int32_t ArticleId)> GetPostList;
        std::function<int32_t(int32_t ArticleId)> GetPrimaryBlog;
        std::function<uint8_t(const QList<int32_t>& ArticleIds)> HasMediaFiles;
        std::function<void(int32_t ArticleId, uint8_t Status)> SetPublishStatus;
        std::function<bool()> BrowseAfterPublish;
        TKibUploadWizardRunner UploadWizard;
        std::function<void(const TVeyNMPublishBlogToRec& Order)> UIPublishPost;
        std::function<void(int32_t TaskId)> CancelBlogTask;
        std::function<void(const TJovDBAuthenticateToken& Token)> AttachToken;
    };
    using TCountsEvent = std::function<void(const TVeyTaskListCountsRec& Counts)>;
    using TNotifyEvent = std::function<void()>;

    explicit TKibBlogTaskController(TServices Services);
    ~TKibBlogTaskController();
    TKibBlogTaskController(const TKibBlogTaskController&) = delete;
    TKibBlogTaskController& operator=(const TKibBlogTaskController&) = delete;

    void AttachToken(const TJovDBAuthenticateToken& Token);
    // True when the request went to the network task manager.
    bool PublishArticle(QWidget* Owner, int32_t ArticleId, const QString& Title,
                        uint8_t ArticleFlag, uint8_t DraftState,
                        TKibPublishTargetInfoArray& Targets,
                        TKibPublishBlogListInfoArray& Settings);
    bool PrepareAndPublish(QWidget* Owner, const TVeyArticleToPostArray& Articles,
                           uint8_t DraftState, TKibPrimaryBlogRec& Primary,
                           TKibPublishTargetInfoArray& Targets,
                           TKibPublishBlogListInfoArray& Settings);
    bool ReviewTargets(TKibPublishTargetInfoArray& Targets, TKibPublishBlogListInfoArray& Settings,
                       const TVeyArticleToPostArray& Articles);
    [[nodiscard]] uint8_t ArticlesHaveMediaFiles(const TVeyArticleToPostArray& Articles) const;
    void WaitForTaskList();
    [[nodiscard]] TVeyTaskList& GetTaskList() { return *taskList_; }

    // The task manager's two callbacks; both may come from any thread and
    // run their step on the UI thread under the list lock.
    void PostTaskStatus(const TVeyTaskKeyRec& Key, bool Remove);
    uint8_t TaskDoneQueryCallback(const TVeyTaskKeyRec& Key, bool Remove);
    // The steps themselves, on the UI thread.
    void TaskStatusChanged(const TVeyTaskKeyRec& Key, bool Remove);
    uint8_t QueryTaskDone(const TVeyTaskKeyRec& Key, bool Remove);

    TCountsEvent OnTaskListChanged;
    TNotifyEvent OnBeginTaskUpdate;
    TNotifyEvent OnEndTaskUpdate;

private:
    void SetPublishStatus(int32_t ArticleId, uint8_t Status) const;
    void Begin() const;
    void End() const;

    TServices services_;
    std::unique_ptr<TVeyTaskList> taskList_;
    std::unique_ptr<TMessageWindow> window_;
};
