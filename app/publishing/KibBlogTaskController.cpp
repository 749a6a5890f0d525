/*
 * Takes publish requests through the upload wizard to the network task manager and keeps the
 * outbox list in step with the tasks' results. A request is turned into wizard arguments, and an
 * accepted wizard into one publish order. Results come back on any thread through PostTaskStatus
 * or TaskDoneQueryCallback, which send a message to a private window; its handler runs the step on
 * the window's thread, under the list lock and between the begin and end events.
 */
#include "KibBlogTaskController.h"

#include "KibCommentTaskManager.h"
#include "KibLibDlg.h"
#include "KibRoTaskPublishing.h"
#include "LannixIntf.h"
#include "MessageWindow.h"

namespace {

constexpr UINT WM_KIB_BLOG_TASK_STATUS = 3345;
// The task-done query takes the same road with a flag of its own beside the
// remove flag, and hands its byte back in the message's record.
constexpr WPARAM kQueryFlag = 0x100;

// Lives on the stack of the thread that asks, which can read the answer because SendMessage
// returns after the handler is done. Result starts at 2, the answer given when the handler never
// sets one.
struct TQueryMessage {
    TVeyTaskKeyRec Key;
    uint8_t Result = 2;
};

// A row qualifies as a target by its server id, a status of 60 to 164 or
// the user's want-publish mark.
bool IsPublishTarget(const TJovArticlePostListInfoRec& row) {
    return !row.ServerPostId.isEmpty() || (row.PostStatus >= 60 && row.PostStatus <= 164) ||
           row.WantPublish == 1;
}

}  // namespace

TKibBlogTaskController::TKibBlogTaskController(IKibBlogTaskServices& Services)
    : services_(Services), taskList_(std::make_unique<TVeyTaskList>()) {
    taskList_->SetOnChange([this](const TVeyTaskListCountsRec& counts) {
        if (OnTaskListChanged)
            OnTaskListChanged(counts);
    });
    taskList_->SetCancelTask([this](int32_t taskId) { services_.CancelBlogTask(taskId); });
    window_ =
        std::make_unique<TMessageWindow>([this](UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (msg != WM_KIB_BLOG_TASK_STATUS)
                return 0;
            // The low byte holds the remove flag and 0x100 lies outside it, so the two are read
            // apart: 0x101 is a query with removal, 0x100 a query without.
            const bool remove = (wParam & 0xFF) != 0;
            if (wParam & kQueryFlag) {
                auto* query = reinterpret_cast<TQueryMessage*>(lParam);
                query->Result = QueryTaskDone(query->Key, remove);
            } else {
                TaskStatusChanged(*reinterpret_cast<const TVeyTaskKeyRec*>(lParam), remove);
            }
            return 0;
        });
}

TKibBlogTaskController::~TKibBlogTaskController() {
    // The window goes first, so that no message can reach the handler once the list is gone.
    window_.reset();
    taskList_.reset();
}

bool TKibBlogTaskController::PublishArticle(QWidget* Owner, int32_t ArticleId, const QString& Title,
                                            uint8_t ArticleFlag, uint8_t DraftState,
                                            TKibPublishTargetInfoArray& Targets,
                                            TKibPublishBlogListInfoArray& Settings) {
    TVeyArticleToPostRec article;
    article.ArticleId = ArticleId;
    article.Format = ArticleFlag;
    article.Title = Title;
    // Draft state 0: the article goes out as a draft.
    article.DraftFlag = DraftState == 0 ? 1 : 0;
    // An empty list is filled with the blogs this article already has to do with; a list from the
    // caller goes to the wizard as it is. A row with no server id, status 59 and no want-publish
    // mark is left out.
    if (Targets.isEmpty()) {
        for (const TJovArticlePostListInfoRec& row : services_.GetPostList(0, ArticleId)) {
            if (!IsPublishTarget(row))
                continue;
            TKibPublishTargetInfoRec target;
            target.BlogId = row.BlogListId;
            Targets.append(target);
        }
    }
    TKibPrimaryBlogRec primary;
    primary.Id = services_.GetPrimaryBlog(ArticleId);
    primary.Index = 0;
    return PrepareAndPublish(Owner, {article}, DraftState, primary, Targets, Settings);
}

uint8_t TKibBlogTaskController::ArticlesHaveMediaFiles(
    const TVeyArticleToPostArray& Articles) const {
    QList<int32_t> ids;
    for (const TVeyArticleToPostRec& article : Articles)
        ids.append(article.ArticleId);
    return services_.HasMediaFiles(ids);
}

bool TKibBlogTaskController::PrepareAndPublish(QWidget* Owner,
                                               const TVeyArticleToPostArray& Articles,
                                               uint8_t DraftState, TKibPrimaryBlogRec& Primary,
                                               TKibPublishTargetInfoArray& Targets,
                                               TKibPublishBlogListInfoArray& Settings) {
    const bool browseOption = services_.BrowseAfterPublish();
    // The wizard works on copies, so a cancel leaves the caller's targets, settings and primary
    // blog as they were. After acceptance they are written back before PublishPost runs, and keep
    // the new values even if that call throws.
    TKibUploadWizardArgs args;
    args.MediaFlag = ArticlesHaveMediaFiles(Articles);
    args.ArticleCount = static_cast<int>(Articles.size());
    args.Targets = Targets;
    args.Browse = browseOption ? 1 : 0;
    args.Primary = Primary;
    args.DraftState = DraftState;
    args.Settings = Settings;
    if (!services_.RunUploadWizard(Owner, args))
        return false;
    Targets = args.Targets;
    Settings = args.Settings;
    Primary = args.Primary;
    TVeyNMPublishBlogToRec order;
    order.Articles = Articles;
    order.Targets = Targets;
    order.PrimaryBlogId = Primary.Id;
    order.PrimaryIndex = Primary.Index;
    order.BlogSettings = Settings;
    // A negative id from the wizard goes out as 0.
    order.SignatureKind = args.SignatureId < 0 ? 0 : args.SignatureId;
    order.WizardByte = args.DraftState;
    order.BrowseMode = (browseOption && args.Browse == 0) ? 1 : 2;
    order.IntervalMinutes = args.Interval;
    services_.PublishPost(order);
    return true;
}

bool TKibBlogTaskController::ReviewTargets(TKibPublishTargetInfoArray& Targets,
                                           TKibPublishBlogListInfoArray& Settings,
                                           const TVeyArticleToPostArray& Articles) {
    TKibUploadWizardArgs args;
    args.MediaFlag = ArticlesHaveMediaFiles(Articles);
    args.ArticleCount = static_cast<int>(Articles.size());
    // Same wizard in review mode: nothing is published, and the caller receives the edited targets
    // and settings.
    args.Review = true;
    args.Targets = Targets;
    args.Settings = Settings;
    if (!services_.RunUploadWizard(nullptr, args))
        return false;
    Targets = args.Targets;
    Settings = args.Settings;
    return true;
}

void TKibBlogTaskController::WaitForTaskList() {
    // Taking and releasing the lock waits until another thread has finished its step on the list.
    // A caller that already holds it passes straight through, as the mutex is recursive.
    std::lock_guard<std::recursive_mutex> guard(BlogTaskListLock());
}

void TKibBlogTaskController::PostTaskStatus(const TVeyTaskKeyRec& Key, bool Remove) {
    // SendMessage blocks until the handler returns, so the address of a local stays valid. A
    // worker must not hold the list lock here: the handler takes that lock on the window's thread,
    // and each would wait for the other.
    TVeyTaskKeyRec copy = Key;
    SendMessage(window_->Handle(), WM_KIB_BLOG_TASK_STATUS, Remove ? 1 : 0,
                reinterpret_cast<LPARAM>(&copy));
}

// Runs on the UI thread like a status change: the outbox rows and the
// article's status are never changed from a worker.
uint8_t TKibBlogTaskController::TaskDoneQueryCallback(const TVeyTaskKeyRec& Key, bool Remove) {
    TQueryMessage query;
    query.Key = Key;
    SendMessage(window_->Handle(), WM_KIB_BLOG_TASK_STATUS, kQueryFlag | (Remove ? 1 : 0),
                reinterpret_cast<LPARAM>(&query));
    return query.Result;
}

void TKibBlogTaskController::Begin() const {
    if (OnBeginTaskUpdate)
        OnBeginTaskUpdate();
}

void TKibBlogTaskController::End() const {
    if (OnEndTaskUpdate)
        OnEndTaskUpdate();
}

void TKibBlogTaskController::SetPublishStatus(int32_t ArticleId, uint8_t Status) const {
    services_.SetPublishStatus(ArticleId, Status);
}

namespace {
// Runs End on every way out, exceptions included, so that a begin event is never left open.
// Declared after the lock guard, it is destroyed before it, and the end event still runs under the
// lock.
struct TEndGuard {
    std::function<void()> End;
    ~TEndGuard() { End(); }
};
}  // namespace

void TKibBlogTaskController::TaskStatusChanged(const TVeyTaskKeyRec& Key, bool Remove) {
    std::lock_guard<std::recursive_mutex> guard(BlogTaskListLock());
    Begin();
    const TEndGuard end{[this] { End(); }};
    uint8_t status = 3;
    if (Remove) {
        taskList_->RemoveByKey(Key);
        // Two or more post rows left for the article give status 2; a single row or none gives 0.
        // A task that ended without removal gives 3.
        const bool more = services_.GetPostList(1, Key.ArticleId).size() > 1;
        status = more ? 2 : 0;
    } else {
        taskList_->MarkFinishedByKey(Key);
    }
    SetPublishStatus(Key.ArticleId, status);
}

uint8_t TKibBlogTaskController::QueryTaskDone(const TVeyTaskKeyRec& Key, bool Remove) {
    std::lock_guard<std::recursive_mutex> guard(BlogTaskListLock());
    uint8_t result = 2;
    Begin();
    const TEndGuard end{[this] { End(); }};
    if (Remove) {
        // The result is read before the item leaves the list. If no item has the key, the answer
        // stays 2 and the article's status is not touched; unlike TaskStatusChanged, a removal
        // here sets 2 without counting the post rows.
        if (const TVeyTaskItemPtr item = taskList_->FindByKey(Key)) {
            result = item->Info().Result;
            taskList_->RemoveByKey(Key);
            SetPublishStatus(Key.ArticleId, 2);
        }
    } else {
        taskList_->MarkFinishedByKey(Key);
        SetPublishStatus(Key.ArticleId, 3);
    }
    return result;
}
