#pragma once

#include "KibDataMyArticle.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;
struct TKibArticleTitleInfoRec;
using TKibArticleTitleInfoArray = QList<TKibArticleTitleInfoRec>;

// One article handed to a publish run.
struct TVeyArticleToPostRec {
    int32_t ArticleId = 0;
    int32_t Format = 0;  // 0 rich text, 1 HTML
    QString Title;
    uint8_t DraftFlag = 0;
    uint8_t LockFlag = 0;
};
using TVeyArticleToPostArray = QList<TVeyArticleToPostRec>;

// A target of a publish run: the blog and, when set, its time to publish.
struct TKibPublishTargetInfoRec {
    int32_t BlogId = 0;
    TDateTime ScheduleTime = NoDateTime;
};
using TKibPublishTargetInfoArray = QList<TKibPublishTargetInfoRec>;
using TKibPublishBlogListInfoArray = TVeySelectedBlogListInfoArray;

// What the controller knows of a post that the blog service still works on.
struct TKibBlogPostTaskInfoRec {
    int32_t TaskId = 0;
    int32_t TaskType = 0;
    int16_t Status = 0;
};

// Publishing work as the article library and the main window start it. The
// publish wizard and the network task manager fill the hooks; an operation
// whose hook is empty raises EKibNotAvailable, never a silent success.
class TKibBlogTaskController {
public:
    struct THooks {
        std::function<bool(QWidget* Owner, const TVeyArticleToPostArray& Articles, int Mode,
                           TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                           int& Value, uint8_t DraftMode)>
            PrepareAndPublish;
        std::function<void(const TKibArticleTitleInfoArray& Articles)> DeleteArticlesWithPosts;
        std::function<void(int32_t ArticleId, int32_t BlogId)> DeletePosts;
        std::function<int32_t()> GetTaskCount;
        std::function<bool(QWidget* Owner, int32_t ArticleId, int Mode,
                           TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                           bool Publish, bool Html, const QString& Title)>
            PublishArticle;
        std::function<bool(int32_t ArticleId, int32_t BlogId, TKibBlogPostTaskInfoRec& Info)>
            GetPostInfo;
    };

    // The program's hooks; the parts that serve them set them at start-up.
    [[nodiscard]] static THooks& Hooks();

    static bool PrepareAndPublish(QWidget* Owner, const TVeyArticleToPostArray& Articles, int Mode,
                                  TKibPublishBlogListInfoArray& Blogs,
                                  TKibPublishTargetInfoArray& Targets, int& Value,
                                  uint8_t DraftMode);
    static void DeleteArticlesWithPosts(const TKibArticleTitleInfoArray& Articles);
    static void DeletePosts(int32_t ArticleId, int32_t BlogId);
    // The outbox's task count.
    [[nodiscard]] static int32_t GetTaskCount();
    static bool PublishArticle(QWidget* Owner, int32_t ArticleId, int Mode,
                               TKibPublishBlogListInfoArray& Blogs,
                               TKibPublishTargetInfoArray& Targets, bool Publish, bool Html,
                               const QString& Title);
    static bool GetPostInfo(int32_t ArticleId, int32_t BlogId, TKibBlogPostTaskInfoRec& Info);
};

// Runs the blog-account wizard (mode, account id) and answers its result;
// the publishing part sets it. Without it the account set-up is not offered.
using TKibBlogAccountWizardRunner = std::function<int(QWidget* Owner, int Mode, int32_t AccountId)>;
void SetKibBlogAccountWizardRunner(TKibBlogAccountWizardRunner Runner);

// Asks whether to set up a web-diary account and, on Yes, runs the account
// wizard in its sign-up mode; true when the wizard finished with 1.
bool AskSetUpWebDiaryAccount(QWidget* Owner);
