#pragma once

// The records of a publish run, and the calls by which the areas below
// publishing (the article library, the editor window) reach it.

#include "DateTime.h"
#include "KibDataMyArticle.h"
#include "KibLibDlg.h"
#include "KibNotAvailable.h"

#include <QList>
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

// Publishing as the areas below it call it. The program makes one and
// hands it to the windows and modules that publish; the parts that serve it
// fill its hooks, and an operation whose hook is empty raises
// EKibNotAvailable, never a silent success.
class TKibPublishRequests {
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
        // Runs the blog-account wizard (mode, account id) and answers its
        // result. Without it the account set-up is not offered.
        std::function<int(QWidget* Owner, int Mode, int32_t AccountId)> RunAccountWizard;
    };

    THooks Hooks;

    bool PrepareAndPublish(QWidget* Owner, const TVeyArticleToPostArray& Articles, int Mode,
                           TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                           int& Value, uint8_t DraftMode) const {
        return Require(Hooks.PrepareAndPublish, "Publishing")(Owner, Articles, Mode, Blogs, Targets,
                                                              Value, DraftMode);
    }
    void DeleteArticlesWithPosts(const TKibArticleTitleInfoArray& Articles) const {
        Require(Hooks.DeleteArticlesWithPosts, "Deleting posts")(Articles);
    }
    void DeletePosts(int32_t ArticleId, int32_t BlogId) const {
        Require(Hooks.DeletePosts, "Deleting posts")(ArticleId, BlogId);
    }
    // The outbox's task count.
    [[nodiscard]] int32_t GetTaskCount() const {
        return Require(Hooks.GetTaskCount, "The outbox")();
    }
    bool PublishArticle(QWidget* Owner, int32_t ArticleId, int Mode,
                        TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                        bool Publish, bool Html, const QString& Title) const {
        return Require(Hooks.PublishArticle, "Publishing")(Owner, ArticleId, Mode, Blogs, Targets,
                                                           Publish, Html, Title);
    }
    bool GetPostInfo(int32_t ArticleId, int32_t BlogId, TKibBlogPostTaskInfoRec& Info) const {
        return Require(Hooks.GetPostInfo, "The blog task list")(ArticleId, BlogId, Info);
    }

    // What a window holds when nothing was handed to it: every call raises.
    [[nodiscard]] static const TKibPublishRequests& Unavailable() {
        static const TKibPublishRequests none;
        return none;
    }

    [[nodiscard]] bool HasAccountWizard() const { return bool(Hooks.RunAccountWizard); }
    int RunAccountWizard(QWidget* Owner, int Mode, int32_t AccountId) const {
        return Require(Hooks.RunAccountWizard, "The blog account set-up")(Owner, Mode, AccountId);
    }

private:
    template <class Hook>
    static const Hook& Require(const Hook& hook, const char* what) {
        if (!hook)
            throw EKibNotAvailable(QStringLiteral("%1 is not available.").arg(QLatin1String(what)));
        return hook;
    }
};

// Asks whether to set up a web-diary account and, on Yes, runs the account
// wizard in its sign-up mode; true when the wizard finished with 1.
inline bool AskSetUpWebDiaryAccount(const TKibPublishRequests& Publishing, QWidget* Owner) {
    constexpr int kAccountWizardSignUp = 6;
    if (AskYesNo(QStringLiteral("To share your feeling and thoughts with other members of web "
                                "diary community, you will need to set up your web diary account "
                                "first. Do you want to set up now?"),
                 Owner) != IDYES)
        return false;
    if (!Publishing.HasAccountWizard()) {
        ShowErrorMessage(QStringLiteral("The blog account set-up is not available."), Owner);
        return false;
    }
    return Publishing.RunAccountWizard(Owner, kAccountWizardSignUp, 0) == 1;
}
