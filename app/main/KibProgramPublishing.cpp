#include "KibProgramPublishing.h"

#include "KibBlogTaskController.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibFormMain.h"
#include "KibLibDlg.h"
#include "KibRoTaskAccountWizard.h"
#include "KibRoTaskManager.h"
#include "KibWebDiaryTasks.h"
#include "KibWizardBlogAccount.h"

#include <utility>
#include <vector>

bool TKibProgramPublishing::PrepareAndPublish(QWidget* Owner,
                                              const TVeyArticleToPostArray& Articles, int,
                                              TKibPublishBlogListInfoArray& Blogs,
                                              TKibPublishTargetInfoArray& Targets, int&,
                                              uint8_t DraftMode) const {
    if (!controller_)
        throw EKibNotAvailable(QStringLiteral("Publishing is not available."));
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
    TKibRoTaskCountRec counts;
    if (tasks_->TaskList())
        tasks_->TaskList()->GetCounts(counts);
    return counts.Total;
}

bool TKibProgramPublishing::GetPostInfo(int32_t, int32_t, TKibBlogPostTaskInfoRec&) const {
    throw EKibNotAvailable(QStringLiteral("The blog task list is not available."));
}

int TKibProgramPublishing::RunAccountWizard(QWidget* Owner, int Mode, int32_t AccountId) const {
    if (!tasks_ || accountWizardsOpen_ > 0) {
        if (!tasks_)
            ShowErrorMessage(QStringLiteral("The blog account set-up is not available."), Owner);
        return 0;
    }
    struct TOpen {
        int& Count;
        explicit TOpen(int& count) : Count(count) { ++Count; }
        ~TOpen() { --Count; }
    } open{accountWizardsOpen_};
    TKibRoTaskAccountWizardTasks tasks(*tasks_);
    TfrmKibWizardBlogAccount wizard(tasks, Owner);
    wizard.SetFreeOnClose(false);
    wizard.SetMainMessageWindow([] { return KibMainMessageWindow(); });
    // Attached after the wizard's own receivers and let go before them.
    TKibRoTaskWebDiaryTasks diary(*tasks_);
    diary.Attach();
    wizard.SetWebDiaryTasks(&diary);
    struct TRelease {
        TfrmKibWizardBlogAccount& Wizard;
        ~TRelease() { Wizard.SetWebDiaryTasks(nullptr); }
    } release{wizard};
    return wizard.Execute(static_cast<uint8_t>(Mode), AccountId);
}
