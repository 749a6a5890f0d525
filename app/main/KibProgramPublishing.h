#pragma once

#include "KibBlogTaskController.h"
#include "KibPublishRecords.h"

class TdmRoTaskManager;

// The blog-account wizard on the task manager, modal, in a mode for an
// account (and a blog); its result.
int RunKibBlogAccountWizard(TdmRoTaskManager& tasks, QWidget* owner, uint8_t mode,
                            int32_t accountId, int32_t blogId);

// The program's publishing: publish runs go to the blog task controller,
// post deletions and the outbox count to the network task manager, each
// while it lives (the composition layer sets and clears them with their
// creation entries). Made once by the composition layer.
class TKibProgramPublishing final : public IKibPublishing {
public:
    void SetController(TKibBlogTaskController* controller) { controller_ = controller; }
    void SetTaskManager(TdmRoTaskManager* tasks) { tasks_ = tasks; }
    // The account wizard is offered from the first sign-in on.
    void OfferAccountWizard() { accountWizard_ = true; }

    bool PrepareAndPublish(QWidget* Owner, const TVeyArticleToPostArray& Articles, int Mode,
                           TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                           int& Value, uint8_t DraftMode) const override;
    bool PublishArticle(QWidget* Owner, int32_t ArticleId, int Mode,
                        TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                        bool Publish, bool Html, const QString& Title) const override;
    void DeleteArticlesWithPosts(const TKibArticleTitleInfoArray& Articles) const override;
    void DeletePosts(int32_t ArticleId, int32_t BlogId) const override;
    [[nodiscard]] int32_t GetTaskCount() const override;
    // No part of the program keeps the blog service's job per post.
    bool GetPostInfo(int32_t ArticleId, int32_t BlogId,
                     TKibBlogPostTaskInfoRec& Info) const override;
    [[nodiscard]] bool HasAccountWizard() const override { return accountWizard_; }
    // One wizard at a time; without a task manager the user is told and 0 is
    // answered. Raises EKibNotAvailable while it is not offered.
    int RunAccountWizard(QWidget* Owner, int Mode, int32_t AccountId) const override;
    [[nodiscard]] bool AccountWizardOpen() const { return accountWizardsOpen_ > 0; }

private:
    TKibBlogTaskController* controller_ = nullptr;
    TdmRoTaskManager* tasks_ = nullptr;
    bool accountWizard_ = false;
    mutable int accountWizardsOpen_ = 0;
};

// What the blog task controller reaches: the signed-in store's post rows, the
// articles module, the upload wizard over the program's publishing, and the
// network task manager while it lives. Made once by the composition layer.
class TKibProgramBlogTaskServices final : public IKibBlogTaskServices {
public:
    explicit TKibProgramBlogTaskServices(const IKibPublishing& publishing)
        : publishing_(publishing) {}
    void SetTaskManager(TdmRoTaskManager* tasks) { tasks_ = tasks; }

    TJovArticlePostListInfoArray GetPostList(uint8_t Kind, int32_t ArticleId) override;
    int32_t GetPrimaryBlog(int32_t ArticleId) override;
    uint8_t HasMediaFiles(const QList<int32_t>& ArticleIds) override;
    void SetPublishStatus(int32_t ArticleId, uint8_t Status) override;
    bool BrowseAfterPublish() override;
    bool RunUploadWizard(QWidget* Owner, TKibUploadWizardArgs& Args) override;
    void PublishPost(const TVeyNMPublishBlogToRec& Order) override;
    void CancelBlogTask(int32_t TaskId) override;

private:
    const IKibPublishing& publishing_;
    TdmRoTaskManager* tasks_ = nullptr;
};
