#pragma once

// A mapper that plays a script per account instead of talking to a host:
// latency, a status, an exception, a hang until cancelled, a verification
// request; and a gauge of the calls that run at once.

#include "Exception.h"
#include "VeyBlogApiMapper.h"
#include "VeyBlogTask.h"

#include <QHash>
#include <QMutex>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct TMapperScript {
    TVeyExecutionStatusRec Status;
    int LatencyMs = 0;
    bool Raise = false;
    bool HangUntilCancel = false;
    bool AskVerifyCode = false;  // the answer byte lands in the result's first blog name
    QStringList BlogURLs;
    QList<int32_t> Progress;  // reported before the call returns
    bool Done = true;         // a deletion's answer: the provider removed the post
};

class TMapperStage {
public:
    static TMapperStage& Instance() {
        static TMapperStage stage;
        return stage;
    }
    void Set(const QString& account, TMapperScript script) {
        std::lock_guard guard(lock_);
        scripts_[account] = std::move(script);
    }
    bool Has(const QString& key) {
        std::lock_guard guard(lock_);
        return !key.isEmpty() && scripts_.contains(key);
    }
    TMapperScript Get(const QString& account) {
        std::lock_guard guard(lock_);
        return scripts_.value(account);
    }
    void Reset() {
        std::lock_guard guard(lock_);
        scripts_.clear();
        running = 0;
        maxRunning = 0;
        calls = 0;
        failCreation = false;
    }
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> calls{0};
    std::atomic<bool> failCreation{false};

private:
    std::mutex lock_;
    QHash<QString, TMapperScript> scripts_;
};

class TScriptedMapper final : public TVeyBlogApiMapper {
public:
    void SetHost(TVeyHostRec host) override {
        host_ = host;
        TVeyBlogApiMapper::SetHost(std::move(host));
    }
    void SetOnProgress(TVeyProgressEvent handler) override { progress_ = std::move(handler); }
    void GetTemplate(TVeyUIGetTemplateInfoRec, uint8_t, TVeyUIGetTemplateResultRec& result,
                     int32_t overrideCode) override {
        const TMapperScript script = Play(result.Status);
        for (int32_t value : script.Progress)
            if (progress_)
                progress_(value);
        result.Text = QString::number(overrideCode);
    }
    void SetOnCaptchaRequire(TVeyCaptchaRequireEvent handler) override {
        captcha_ = std::move(handler);
    }
    bool Cancel() override {
        std::lock_guard guard(lock_);
        cancelled_ = true;
        cv_.notify_all();
        return true;
    }
    bool IsCancelled() override {
        std::lock_guard guard(lock_);
        return cancelled_;
    }
    void GetUsersBlogs(uint8_t, TVeyUIGetBlogListsResultRec& result, int32_t) override {
        const TMapperScript script = Play(result.Status);
        // The site's own icon address, on a closed loopback port: the list
        // task fetches it, and the blogs' addresses of a case name other hosts.
        result.Text2 = QStringLiteral("http://127.0.0.1:1/favicon.ico");
        for (const QString& url : script.BlogURLs) {
            TVeyBloggerGetUsersBlogsItemResultRec blog;
            blog.URL = url;
            result.Blogs.append(blog);
        }
        if (script.AskVerifyCode) {
            TVeyBloggerGetUsersBlogsItemResultRec blog;
            blog.BlogName = QString::number(lastAnswer_);
            blog.BlogId = lastCode_;
            result.Blogs.append(blog);
        }
    }
    void GetUserInfo(TVeyUIGetUserInfoInfoRec, uint8_t, TVeyUIGetUserInfoResultRec& result,
                     int32_t) override {
        (void)Play(result.Status);
    }
    // A script named after the post's key wins over the account's.
    void DeletePost(TVeyUIDeletePostInfoRec request, uint8_t, TVeyUIDeletePostResultRec& result,
                    int32_t) override {
        result.Done = Play(result.Status, request.PostId).Done && result.Status.Success;
    }

private:
    TMapperScript Play(TVeyExecutionStatusRec& status, const QString& key = {}) {
        TMapperStage& stage = TMapperStage::Instance();
        const TMapperScript script = stage.Has(key) ? stage.Get(key) : stage.Get(host_.UserName);
        const int now = ++stage.running;
        ++stage.calls;
        int seen = stage.maxRunning;
        while (now > seen && !stage.maxRunning.compare_exchange_weak(seen, now)) {
        }
        struct TLeave {
            ~TLeave() { --TMapperStage::Instance().running; }
        } leave;
        if (script.LatencyMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(script.LatencyMs));
        if (script.HangUntilCancel) {
            std::unique_lock guard(lock_);
            cv_.wait(guard, [this] { return cancelled_; });
        }
        if (script.AskVerifyCode && captcha_) {
            TVeyVerifyCodeInfoRec request;
            TKibVerifyCodeReturnInfoRec answer;
            captcha_(request, answer);
            lastAnswer_ = answer.Answer;
            lastCode_ = request.VerifyCode;
        }
        if (script.Raise)
            throw Exception(QStringLiteral("the mapper raised"));
        status = script.Status;
        return script;
    }

    TVeyHostRec host_;
    TVeyCaptchaRequireEvent captcha_;
    TVeyProgressEvent progress_;
    std::mutex lock_;
    std::condition_variable cv_;
    bool cancelled_ = false;
    uint8_t lastAnswer_ = 255;
    QString lastCode_;
};

// Installs the scripted mapper for the tasks made while it lives.
struct TScriptedMapperScope {
    TScriptedMapperScope() {
        TMapperStage::Instance().Reset();
        TVeyBlogTask::SetMapperFactory([]() -> IPtr<IVeyBlogApiMapper> {
            if (TMapperStage::Instance().failCreation)
                throw Exception(QStringLiteral("no mapper today"));
            return MakeInterfaced<TScriptedMapper>();
        });
    }
    ~TScriptedMapperScope() {
        TVeyBlogTask::SetMapperFactory({});
        TMapperStage::Instance().Reset();
    }
};
