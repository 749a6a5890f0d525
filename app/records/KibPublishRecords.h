#pragma once

// The records of a publish run, and the interface by which the areas below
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

// Publishing as the windows and modules below it call it: the blog task
// controller's publish runs, the network task manager's post deletions and
// outbox, and the blog-account wizard. The program makes one and hands it
// down; a window handed none holds KibNoPublishing(). Every operation runs on
// the UI thread; one whose serving part is not running raises
// EKibNotAvailable, never a silent success.
class IKibPublishing {
public:
    // Publish runs of the blog task controller. Prepare runs the upload
    // wizard over the articles; Publish hands one article (its targets and
    // blogs are filled in). False when the user cancelled or the run could
    // not start.
    virtual bool PrepareAndPublish(QWidget* Owner, const TVeyArticleToPostArray& Articles, int Mode,
                                   TKibPublishBlogListInfoArray& Blogs,
                                   TKibPublishTargetInfoArray& Targets, int& Value,
                                   uint8_t DraftMode) const = 0;
    virtual bool PublishArticle(QWidget* Owner, int32_t ArticleId, int Mode,
                                TKibPublishBlogListInfoArray& Blogs,
                                TKibPublishTargetInfoArray& Targets, bool Publish, bool Html,
                                const QString& Title) const = 0;

    // The network task manager: deletes on the blogs of the articles' posts
    // (queued, not waited for) and the outbox's task count.
    virtual void DeleteArticlesWithPosts(const TKibArticleTitleInfoArray& Articles) const = 0;
    virtual void DeletePosts(int32_t ArticleId, int32_t BlogId) const = 0;
    [[nodiscard]] virtual int32_t GetTaskCount() const = 0;

    // The blog service's job on the article's post on the blog; false when
    // none runs.
    virtual bool GetPostInfo(int32_t ArticleId, int32_t BlogId,
                             TKibBlogPostTaskInfoRec& Info) const = 0;

    // The blog-account wizard (mode, account id) and its result. Where
    // HasAccountWizard is false the account set-up is not offered.
    [[nodiscard]] virtual bool HasAccountWizard() const = 0;
    virtual int RunAccountWizard(QWidget* Owner, int Mode, int32_t AccountId) const = 0;

protected:
    ~IKibPublishing() = default;
};

// Publishing made of callables, for a window run without the program (tests):
// an operation whose callable is empty raises EKibNotAvailable.
class TKibPublishRequests final : public IKibPublishing {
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
        std::function<int(QWidget* Owner, int Mode, int32_t AccountId)> RunAccountWizard;
    };

    THooks Hooks;

    bool PrepareAndPublish(QWidget* Owner, const TVeyArticleToPostArray& Articles, int Mode,
                           TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                           int& Value, uint8_t DraftMode) const override {
        return Require(Hooks.PrepareAndPublish, "Publishing")(Owner, Articles, Mode, Blogs, Targets,
                                                              Value, DraftMode);
    }
    void DeleteArticlesWithPosts(const TKibArticleTitleInfoArray& Articles) const override {
        Require(Hooks.DeleteArticlesWithPosts, "Deleting posts")(Articles);
    }
    void DeletePosts(int32_t ArticleId, int32_t BlogId) const override {
        Require(Hooks.DeletePosts, "Deleting posts")(ArticleId, BlogId);
    }
    [[nodiscard]] int32_t GetTaskCount() const override {
        return Require(Hooks.GetTaskCount, "The outbox")();
    }
    bool PublishArticle(QWidget* Owner, int32_t ArticleId, int Mode,
                        TKibPublishBlogListInfoArray& Blogs, TKibPublishTargetInfoArray& Targets,
                        bool Publish, bool Html, const QString& Title) const override {
        return Require(Hooks.PublishArticle, "Publishing")(Owner, ArticleId, Mode, Blogs, Targets,
                                                           Publish, Html, Title);
    }
    bool GetPostInfo(int32_t ArticleId, int32_t BlogId,
                     TKibBlogPostTaskInfoRec& Info) const override {
        return Require(Hooks.GetPostInfo, "The blog task list")(ArticleId, BlogId, Info);
    }
    [[nodiscard]] bool HasAccountWizard() const override { return bool(Hooks.RunAccountWizard); }
    int RunAccountWizard(QWidget* Owner, int Mode, int32_t AccountId) const override {
        return Require(Hooks.RunAccountWizard, "The blog account set-up")(Owner, Mode, AccountId);
    }

    // One with no callables: every operation raises.
    [[nodiscard]] static const TKibPublishRequests& Unavailable() {
        static const TKibPublishRequests none;
        return none;
    }

private:
    template <class Hook>
    static const Hook& Require(const Hook& hook, const char* what) {
        if (!hook)
            throw EKibNotAvailable(QStringLiteral("%1 is not available.").arg(QLatin1String(what)));
        return hook;
    }
};

// What a window holds when nothing was handed to it: every operation raises
// EKibNotAvailable and no account wizard is offered.
[[nodiscard]] inline const IKibPublishing& KibNoPublishing() {
    return TKibPublishRequests::Unavailable();
}

// Asks whether to set up a web-diary account and, on Yes, runs the account
// wizard in its sign-up mode; true when the wizard finished with 1.
inline bool AskSetUpWebDiaryAccount(const IKibPublishing& Publishing, QWidget* Owner) {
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
