#include "KibBlogTaskController.h"

#include "KibCommentTaskManager.h"
#include "KibLibDlg.h"

namespace {

template <class Hook>
const Hook& Require(const Hook& hook, const char* what) {
    if (!hook)
        throw EKibNotAvailable(QStringLiteral("%1 is not available.").arg(QLatin1String(what)));
    return hook;
}

TKibBlogAccountWizardRunner& AccountWizard() {
    static TKibBlogAccountWizardRunner runner;
    return runner;
}

constexpr int kAccountWizardSignUp = 6;

}  // namespace

TKibBlogTaskController::THooks& TKibBlogTaskController::Hooks() {
    static THooks hooks;
    return hooks;
}

bool TKibBlogTaskController::PrepareAndPublish(QWidget* Owner,
                                               const TVeyArticleToPostArray& Articles, int Mode,
                                               TKibPublishBlogListInfoArray& Blogs,
                                               TKibPublishTargetInfoArray& Targets, int& Value,
                                               uint8_t DraftMode) {
    return Require(Hooks().PrepareAndPublish, "Publishing")(Owner, Articles, Mode, Blogs, Targets,
                                                            Value, DraftMode);
}

void TKibBlogTaskController::DeleteArticlesWithPosts(const TKibArticleTitleInfoArray& Articles) {
    Require(Hooks().DeleteArticlesWithPosts, "Deleting posts")(Articles);
}

void TKibBlogTaskController::DeletePosts(int32_t ArticleId, int32_t BlogId) {
    Require(Hooks().DeletePosts, "Deleting posts")(ArticleId, BlogId);
}

int32_t TKibBlogTaskController::GetTaskCount() {
    return Require(Hooks().GetTaskCount, "The outbox")();
}

bool TKibBlogTaskController::PublishArticle(QWidget* Owner, int32_t ArticleId, int Mode,
                                            TKibPublishBlogListInfoArray& Blogs,
                                            TKibPublishTargetInfoArray& Targets, bool Publish,
                                            bool Html, const QString& Title) {
    return Require(Hooks().PublishArticle, "Publishing")(Owner, ArticleId, Mode, Blogs, Targets,
                                                         Publish, Html, Title);
}

bool TKibBlogTaskController::GetPostInfo(int32_t ArticleId, int32_t BlogId,
                                         TKibBlogPostTaskInfoRec& Info) {
    return Require(Hooks().GetPostInfo, "The blog task list")(ArticleId, BlogId, Info);
}

void SetKibBlogAccountWizardRunner(TKibBlogAccountWizardRunner Runner) {
    AccountWizard() = std::move(Runner);
}

bool AskSetUpWebDiaryAccount(QWidget* Owner) {
    if (AskYesNo(QStringLiteral("To share your feeling and thoughts with other members of web "
                                "diary community, you will need to set up your web diary account "
                                "first. Do you want to set up now?"),
                 Owner) != IDYES)
        return false;
    if (!AccountWizard()) {
        ShowErrorMessage(QStringLiteral("The blog account set-up is not available."), Owner);
        return false;
    }
    return AccountWizard()(Owner, kAccountWizardSignUp, 0) == 1;
}
