/*
 * Routes publishing requests to the blog task controller and post deletions, counts and
 * cancellations to the network task manager. Both are plain pointers that may be null, and most
 * calls then raise EKibNotAvailable. The account wizard runs modally with its web diary receivers
 * attached for just that time. The second class gives the controller its view of the article
 * store, which is fetched anew for each call.
 */
#include "KibProgramPublishing.h"

#include "JovFileDataUtils.h"
#include "KibDataArticle.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibDataTavrickDB.h"
#include "KibFormMain.h"
#include "KibFrameSelectBlogListTree.h"
#include "KibLibDlg.h"
#include "KibRoTaskAccountWizard.h"
#include "KibRoTaskManager.h"
#include "KibWebDiaryTasks.h"
#include "KibWizardBlogAccount.h"
#include "KibWizardUploadBlog.h"
#include "LannixIntf.h"

#include <utility>
#include <vector>

bool TKibProgramPublishing::PrepareAndPublish(QWidget* Owner,
                                              const TVeyArticleToPostArray& Articles, int,
                                              TKibPublishBlogListInfoArray& Blogs,
                                              TKibPublishTargetInfoArray& Targets, int&,
                                              uint8_t DraftMode) const {
    if (!controller_)
        throw EKibNotAvailable(QStringLiteral("Publishing is not available."));
    // The controller needs a place for the primary blog, but this interface has no way to return
    // it, so it is dropped. The two unnamed integers are not used either.
    TKibPrimaryBlogRec primary;
    return controller_->PrepareAndPublish(Owner, Articles, DraftMode, primary, Targets, Blogs);
}

bool TKibProgramPublishing::PublishArticle(QWidget* Owner, int32_t ArticleId, int,
                                           TKibPublishBlogListInfoArray& Blogs,
                                           TKibPublishTargetInfoArray& Targets, bool Publish,
                                           bool Html, const QString& Title) const {
    if (!controller_)
        throw EKibNotAvailable(QStringLiteral("Publishing is not available."));
    // Draft state 1: not a draft; 0: a draft.
    return controller_->PublishArticle(Owner, ArticleId, Title, Html ? 1 : 0, Publish ? 1 : 0,
                                       Targets, Blogs);
}

void TKibProgramPublishing::DeleteArticlesWithPosts(
    const TKibArticleTitleInfoArray& Articles) const {
    if (!tasks_)
        throw EKibNotAvailable(QStringLiteral("Deleting posts is not available."));
    // The task manager takes plain pairs of id and title, in the order of the given articles.
    std::vector<std::pair<int32_t, QString>> list;
    for (const TKibArticleTitleInfoRec& article : Articles)
        list.emplace_back(article.Id, article.Title);
    tasks_->DeleteArticlePosts(list);
}

void TKibProgramPublishing::DeletePosts(int32_t ArticleId, int32_t BlogId) const {
    if (!tasks_)
        throw EKibNotAvailable(QStringLiteral("Deleting posts is not available."));
    tasks_->DeletePosts(ArticleId, BlogId);
}

int32_t TKibProgramPublishing::GetTaskCount() const {
    if (!tasks_)
        throw EKibNotAvailable(QStringLiteral("The outbox is not available."));
    // Without a task list the record stays as constructed, and its Total is the answer.
    TKibRoTaskCountRec counts;
    if (tasks_->TaskList())
        tasks_->TaskList()->GetCounts(counts);
    return counts.Total;
}

bool TKibProgramPublishing::GetPostInfo(int32_t, int32_t, TKibBlogPostTaskInfoRec&) const {
    throw EKibNotAvailable(QStringLiteral("The blog task list is not available."));
}

int TKibProgramPublishing::RunAccountWizard(QWidget* Owner, int Mode, int32_t AccountId) const {
    if (!accountWizard_)
        throw EKibNotAvailable(QStringLiteral("The blog account set-up is not available."));
    // A missing task manager is told to the user, while a second call during an open wizard
    // returns 0 silently.
    if (!tasks_ || accountWizardsOpen_ > 0) {
        if (!tasks_)
            ShowErrorMessage(QStringLiteral("The blog account set-up is not available."), Owner);
        return 0;
    }
    // Counts the open wizard for the length of this scope, also when an exception leaves it. The
    // count goes from 0 to 1 while the modal wizard runs, so a nested call sees 1 and returns 0.
    // The member is mutable because this method is const.
    struct TOpen {
        int& Count;
        explicit TOpen(int& count) : Count(count) { ++Count; }
        ~TOpen() { --Count; }
    } open{accountWizardsOpen_};
    return RunKibBlogAccountWizard(*tasks_, Owner, static_cast<uint8_t>(Mode), AccountId, 0);
}

int RunKibBlogAccountWizard(TdmRoTaskManager& tasks, QWidget* owner, uint8_t mode,
                            int32_t accountId, int32_t blogId) {
    // The order of these locals matters, as they are destroyed in reverse: release first takes the
    // diary away from the wizard, then the diary detaches, then the wizard goes, and its tasks
    // object last.
    TKibRoTaskAccountWizardTasks wizardTasks(tasks);
    TfrmKibWizardBlogAccount wizard(wizardTasks, owner);
    wizard.SetFreeOnClose(false);
    wizard.SetMainMessageWindow([] { return KibMainMessageWindow(); });
    // Attached after the wizard's own receivers and let go before them.
    TKibRoTaskWebDiaryTasks diary(tasks);
    diary.Attach();
    wizard.SetWebDiaryTasks(&diary);
    struct TRelease {
        TfrmKibWizardBlogAccount& Wizard;
        ~TRelease() { Wizard.SetWebDiaryTasks(nullptr); }
    } release{wizard};
    return wizard.Execute(mode, accountId, blogId);
}

namespace {

// Null when there is no root or it hands out no article store; each caller checks for that.
IPtr<ILannixArticle> ArticleStore() {
    IPtr<ILannixArticle> article;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetArticle(article.put());
    return article;
}

}  // namespace

// Without a store the list comes back empty.
TJovArticlePostListInfoArray TKibProgramBlogTaskServices::GetPostList(uint8_t Kind,
                                                                      int32_t ArticleId) {
    TJovArticlePostListInfoArray rows;
    if (const IPtr<ILannixArticle> article = ArticleStore())
        article->GetArticlePostList(Kind, ArticleId, rows);
    return rows;
}

int32_t TKibProgramBlogTaskServices::GetPrimaryBlog(int32_t ArticleId) {
    const IPtr<ILannixArticle> article = ArticleStore();
    // 0 stands for no primary blog when the store is missing.
    return article ? article->GetPrimaryBlog(ArticleId) : 0;
}

uint8_t TKibProgramBlogTaskServices::HasMediaFiles(const QList<int32_t>& ArticleIds) {
    const IPtr<ILannixArticle> article = ArticleStore();
    uint8_t flag = 0;
    TJovExecResultRec result;
    // The store takes the last index, not the count: three ids pass 2. An empty list would pass
    // -1, so it is not sent and the flag stays 0.
    if (article && !ArticleIds.isEmpty())
        article->HasMediaFiles(ArticleIds, static_cast<int32_t>(ArticleIds.size()) - 1, result,
                               flag);
    return flag;
}

void TKibProgramBlogTaskServices::SetPublishStatus(int32_t ArticleId, uint8_t Status) {
    if (dmArticle())
        dmArticle()->SetPublishStatus(ArticleId, Status);
}

bool TKibProgramBlogTaskServices::BrowseAfterPublish() {
    return TJovFileDataUtilsAppOptions().GetBrowseAfterPublish() != 0;
}

bool TKibProgramBlogTaskServices::RunUploadWizard(QWidget* Owner, TKibUploadWizardArgs& Args) {
    // A review gets no owner window; a normal upload is opened over the caller's.
    TfrmKibWizardUploadBlog wizard(Args.Review ? nullptr : Owner);
    wizard.SetFreeOnClose(false);
    // Set before the wizard runs, so its blog tree has the publishing object from the start.
    wizard.Tree()->SetPublishing(&publishing_);
    return Args.Review ? wizard.ExecuteReview(Args) : wizard.Execute(Args);
}

void TKibProgramBlogTaskServices::PublishPost(const TVeyNMPublishBlogToRec& Order) {
    if (!tasks_)
        throw EKibNotAvailable(QStringLiteral("Publishing is not available."));
    tasks_->UIPublishPost(Order, false);
}

// Outbox items of jobs carry the job id: the job list cancels the job (a
// running one through its network task, a waiting one at once).
void TKibProgramBlogTaskServices::CancelBlogTask(int32_t TaskId) {
    // Ids the job list does not know are ignored, as is the whole call without a task manager. The
    // job record only serves the lookup.
    TdmRoTaskTaskMaintenance* list = tasks_ ? tasks_->TaskList() : nullptr;
    TKibRoTaskTaskInfoRec job;
    if (list && list->FindTaskById(TaskId, job, true))
        list->AbortTaskById(TaskId);
}
