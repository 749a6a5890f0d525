#pragma once

#include "JebSMGoogleAuth.h"
#include "VeyBlogRuleIntf.h"
#include "VeyBlogTaskIntf.h"

#include <functional>
#include <memory>

// Capability answers of the rule manager's support information; a question
// without an answer is answered false.
struct TVeyBlogCapabilities {
    std::function<bool(int32_t hostID)> SupportsComments;
    std::function<bool(int32_t hostID)> SupportsPages;
    std::function<int32_t(int32_t hostID)> CanGetRecentPosts;
};

struct IVeyBlogSupportInfoEx;
using TVeySupportInfoSource = std::function<IPtr<IVeyBlogSupportInfoEx>()>;

// Answers from the support information that source hands out at each
// question: the rule manager that owns it may come and go while the blog
// manager lives. No support information answers false.
[[nodiscard]] TVeyBlogCapabilities SupportInfoCapabilities(TVeySupportInfoSource source);

// Turns a request's account into what a task needs: the host's connection
// data, an authorization, endpoint addresses with their names filled in.
// One per blog manager; any thread.
class TVeyBlogInfo {
public:
    using TRuleFactory = std::function<IPtr<IVeyBlogRule>()>;

    explicit TVeyBlogInfo(TRuleFactory rules = {}, TJebAtomTokenFactory tokens = {});
    ~TVeyBlogInfo();

    bool GetTaskBlogInfo(const TVeyBlogInfoRec& blog, TVeyTaskBlogInfoRec& task,
                         TVeyTaskActionRec& header);
    void GetHostInfo(int32_t hostID, const QString& apiLink, TVeyHostInfoRec& info);
    void GetPingRule(int32_t hostID, TVeyPingHostInfoRec& rule);
    bool HostSupportsComments(int32_t hostID);
    bool HostSupportsPages(int32_t hostID);
    bool HostRecentPostsFlag(int32_t hostID);
    void SetCapabilities(TVeyBlogCapabilities capabilities);
    // Where later lookups read host and ping rules; empty: the library's.
    void SetRuleFactory(TRuleFactory rules);

    static bool MakeBasicAuthorization(const QString& userName, const QString& password,
                                       QString& header);
    void ResetGoogleLogin(int32_t hostID);
    void StopGoogleLogin();
    void AnswerCaptcha(const TVeyCaptchaRequireRec& request);
    bool AnswerVerifyCode(const TKibVerifyCodeReturnInfoRec& answer);

    // The dispatcher's settings and events for the login object.
    void SetOnTaskError(TVeyOnTaskErrorEvent handler);
    void SetOnVerifyCode(TVeyOnVerifyCodeEvent handler);
    void SetOnBloggerTokenCaptcha(TVeyOnBloggerTokenCaptchaEvent handler);
    void SetOnPicasaTokenCaptcha(TVeyOnPicasaTokenCaptchaEvent handler);

    [[nodiscard]] TJebSMGoogleAuth& GoogleAuth() { return *auth_; }

    // Name forms of a blog address.
    [[nodiscard]] static QString BlogName(const QString& address);
    [[nodiscard]] static QString BlogPathName(const QString& address);
    [[nodiscard]] static QString BlogHost(const QString& address);
    // Fills the placeholders of the host's template and first endpoint.
    static void FillPlaceholders(const QString& userName, const QString& address,
                                 TVeyHostInfoRec& host);

private:
    [[nodiscard]] IPtr<IVeyBlogRule> NewRule();

    TRuleFactory rules_;  // lock_
    std::unique_ptr<TJebSMGoogleAuth> auth_;
    std::mutex lock_;
    TVeyBlogCapabilities capabilities_;
    TVeyOnTaskErrorEvent onTaskError_;
};
