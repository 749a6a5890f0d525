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
struct TVeyNMPublishBlogToRec;

// What the blog task controller asks of the program: the store's post rows
// and flags, the upload wizard and the network task manager. UI thread only.
class IKibBlogTaskServices {
public:
    // The article's post rows of a kind (0 the publish targets, 1 every
    // post); none without a store.
    [[nodiscard]] virtual TJovArticlePostListInfoArray GetPostList(uint8_t Kind,
                                                                   int32_t ArticleId) = 0;
    // The article's original blog; 0 for none or without a store.
    [[nodiscard]] virtual int32_t GetPrimaryBlog(int32_t ArticleId) = 0;
    // Non-zero when any of the articles carries media files.
    [[nodiscard]] virtual uint8_t HasMediaFiles(const QList<int32_t>& ArticleIds) = 0;
    // Stores the article's publish status; nothing without the articles
    // module.
    virtual void SetPublishStatus(int32_t ArticleId, uint8_t Status) = 0;
    // The user's option to open the published posts.
    [[nodiscard]] virtual bool BrowseAfterPublish() = 0;
    // The upload wizard over Args; false when the user cancelled.
    virtual bool RunUploadWizard(QWidget* Owner, TKibUploadWizardArgs& Args) = 0;
    // Hands the order to the network task manager; raises EKibNotAvailable
    // while none runs.
    virtual void PublishPost(const TVeyNMPublishBlogToRec& Order) = 0;
    // Cancels the job (a running one through its network task); an unknown
    // job is ignored.
    virtual void CancelBlogTask(int32_t TaskId) = 0;

protected:
    ~IKibBlogTaskServices() = default;
};

// The one blog task controller: publish requests through the wizard to the
// network task manager, and the outbox list. What it reaches of the store,
// options and task manager comes in through its services.
class TKibBlogTaskController {
public:
    using TCountsEvent = std::function<void(const TVeyTaskListCountsRec& Counts)>;
    using TNotifyEvent = std::function<void()>;

    // Services outlives the controller.
    explicit TKibBlogTaskController(IKibBlogTaskServices& Services);
    ~TKibBlogTaskController();
    TKibBlogTaskController(const TKibBlogTaskController&) = delete;
    TKibBlogTaskController& operator=(const TKibBlogTaskController&) = delete;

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

    IKibBlogTaskServices& services_;
    std::unique_ptr<TVeyTaskList> taskList_;
    std::unique_ptr<TMessageWindow> window_;
};
