#pragma once

#include "KibDataMyArticle.h"

#include "KibBlogTaskList.h"
#include "LannixArticleIntf.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class TMessageWindow;
struct TJovDBAuthenticateToken;
struct TVeyNMPublishBlogToRec;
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
    TKibPublishTargetInfoRec() = default;
    TKibPublishTargetInfoRec(int32_t blogId, TDateTime scheduleTime)
        : BlogId(blogId), ScheduleTime(scheduleTime) {}

    int32_t BlogId = 0;
    TDateTime ScheduleTime = NoDateTime;
    QString BlogName;
    uint8_t TargetFlag = 0;  // 0 for blogs
    uint8_t Flag2 = 0;
    TVeySelectedAlbumRec Storage;  // where the post's pictures go
};
using TKibPublishTargetInfoArray = QList<TKibPublishTargetInfoRec>;
using TKibPublishBlogListInfoArray = TVeySelectedBlogListInfoArray;

// What the controller knows of a post that the blog service still works on.
struct TKibBlogPostTaskInfoRec {
    int32_t TaskId = 0;
    int32_t TaskType = 0;
    int16_t Status = 0;
};

// The blog whose post is the original; Index -1 when it is not a target.
struct TKibPrimaryBlogRec {
    int32_t Id = 0;
    int32_t Index = -1;
};

// What the publish wizard is handed and hands back.
struct TKibUploadWizardArgs {
    uint8_t MediaFlag = 0;
    int ArticleCount = 0;
    bool Review = false;  // confirm the targets of jobs that restart
    TKibPublishTargetInfoArray Targets;
    int32_t Interval = 0;
    uint8_t Browse = 0;        // 0: the user declined opening the published posts
    int32_t SignatureId = -1;  // -1: no signature
    uint8_t SignatureIconSize = 0;
    TKibPrimaryBlogRec Primary;
    uint8_t DraftState = 0;
    TKibPublishBlogListInfoArray Settings;
};
using TKibUploadWizardRunner = std::function<bool(QWidget* Owner, TKibUploadWizardArgs& Args)>;

// The one blog task controller: publish requests through the wizard to the
// network task manager, and the outbox list. What it reaches of the store,
// options and task manager comes in through its services.
//
// The static calls are how the article library and the main window reach
// publishing; the parts that serve them set the hooks at start-up, and an
// operation whose hook is empty raises EKibNotAvailable, never a silent
// success. The program's controller sets the publishing hooks to itself.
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

// The program's controller, or null before start-up and after shut-down.
[[nodiscard]] TKibBlogTaskController* KibBlogTaskController();
void SetKibBlogTaskController(std::unique_ptr<TKibBlogTaskController> Controller);

// Runs the blog-account wizard (mode, account id) and answers its result;
// the publishing part sets it. Without it the account set-up is not offered.
using TKibBlogAccountWizardRunner = std::function<int(QWidget* Owner, int Mode, int32_t AccountId)>;
void SetKibBlogAccountWizardRunner(TKibBlogAccountWizardRunner Runner);
[[nodiscard]] const TKibBlogAccountWizardRunner& KibBlogAccountWizardRunner();

// Asks whether to set up a web-diary account and, on Yes, runs the account
// wizard in its sign-up mode; true when the wizard finished with 1.
bool AskSetUpWebDiaryAccount(QWidget* Owner);
