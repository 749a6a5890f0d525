/*
 * Prepares what a blog task needs to reach its host: the host's rule, an authorization header, and
 * addresses with the user's and blog's names filled in. GetTaskBlogInfo ties these together,
 * reading the rule first because it decides whether a login is needed. Google hosts get a token
 * from the shared login object, others a Basic header. The rule factory and capability callbacks
 * can be replaced at run time, so they are copied under the lock and called outside it.
 */
#include "VeyBlogInfo.h"

#include "CodePage.h"
#include "Exception.h"
#include "OskelleLog.h"
#include "VeyRuleManagerIntf.h"
#include "VeyTypeUIRule.h"

namespace {

constexpr int32_t kHostBlogService = 1;
constexpr int32_t kHostAlbumService = 10001;
constexpr uint8_t kErrorBasicFailed = 140;
constexpr uint8_t kErrorCaptcha = 141;
constexpr int kRecentPostsBit = 9;

bool NeedsLogin(const TVeyHostInfoRec& host) {
    return host.HostKind == 2012 || host.HostKind == 2013 || host.Rules[0] == 101 ||
           host.Rules[0] == 109 || host.Rules[1] == 110;
}

bool IsGoogleHost(int32_t hostID) {
    return hostID == kHostBlogService || hostID == kHostAlbumService;
}

QString Bare(const QString& address) {
    QString text = address.trimmed();
    // Backslashes are turned first, otherwise a scheme typed with them would not be found and
    // would stay in the text.
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& scheme : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        const auto at = text.indexOf(scheme, 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.remove(at, scheme.size());
    }
    return text;
}

// Text without the character comes back whole, so a host without a port or path needs no special
// case.
QString BeforeFirst(const QString& text, QChar c) {
    const auto at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

void ReplaceFirst(QString& text, const QString& pattern, const QString& value) {
    const auto at = text.indexOf(pattern);
    if (at >= 0)
        text.replace(at, pattern.size(), value);
}

}  // namespace

namespace {

// A support information that fails to read its host answers "no".
template <class Result, class Ask>
Result AskSupportInfo(const TVeySupportInfoSource& source, int32_t hostID, Ask ask) {
    try {
        const IPtr<IVeyBlogSupportInfoEx> info = source();
        // The source is asked anew for each question. A null information gives the same "no" as a
        // failure: false, or 0 for the feature bits.
        return info ? static_cast<Result>(ask(*info)) : Result{};
    } catch (...) {
        qCWarning(lcOskelle, "Reading the capabilities of host %d failed: %s", hostID,
                  qPrintable(CurrentExceptionText()));
        return Result{};
    }
}

}  // namespace

TVeyBlogCapabilities SupportInfoCapabilities(TVeySupportInfoSource source) {
    // An empty source gives empty callbacks, which the host queries below answer with false.
    if (!source)
        return {};
    TVeyBlogCapabilities capabilities;
    // The callbacks capture the source by value, so they stay usable after this function has
    // returned.
    capabilities.SupportsComments = [source](int32_t hostID) {
        return AskSupportInfo<bool>(source, hostID, [hostID](IVeyBlogSupportInfoEx& info) {
            uint8_t first = 0;
            uint8_t second = 0;
            // Only the return value answers the question; the two bytes are dropped.
            return info.GetCommentSupport(hostID, first, second);
        });
    };
    capabilities.SupportsPages = [source](int32_t hostID) {
        return AskSupportInfo<bool>(source, hostID, [hostID](IVeyBlogSupportInfoEx& info) {
            return info.SupportsPages(hostID);
        });
    };
    capabilities.CanGetRecentPosts = [source](int32_t hostID) {
        return AskSupportInfo<int32_t>(source, hostID, [hostID](IVeyBlogSupportInfoEx& info) {
            return info.GetRecentPostsFeatures(hostID);
        });
    };
    return capabilities;
}

TVeyBlogInfo::TVeyBlogInfo(TRuleFactory rules, TJebAtomTokenFactory tokens)
    : rules_(std::move(rules)), auth_(std::make_unique<TJebSMGoogleAuth>(std::move(tokens))) {}

TVeyBlogInfo::~TVeyBlogInfo() {
    // The id only has to pass the Google check. ResetGoogleLogin catches what the reset raises, so
    // no exception leaves the destructor that way.
    ResetGoogleLogin(kHostBlogService);
}

void TVeyBlogInfo::SetRuleFactory(TRuleFactory rules) {
    std::lock_guard guard(lock_);
    rules_ = std::move(rules);
}

// The factory runs on a copy with the lock free, so it may itself call back into this object.
// Without a factory the built-in rule is used; a factory may also return null, and the callers
// then leave their output as it came.
IPtr<IVeyBlogRule> TVeyBlogInfo::NewRule() {
    TRuleFactory rules;
    {
        std::lock_guard guard(lock_);
        rules = rules_;
    }
    if (rules)
        return rules();
    return MakeInterfaced<TVeyBlogRule>();
}

void TVeyBlogInfo::GetHostInfo(int32_t hostID, const QString& apiLink, TVeyHostInfoRec& info) {
    const IPtr<IVeyBlogRule> rule = NewRule();
    if (rule)
        rule->GetHostRuleByAPILink(hostID, apiLink, info);
}

void TVeyBlogInfo::GetPingRule(int32_t hostID, TVeyPingHostInfoRec& rule) {
    const IPtr<IVeyBlogRule> reader = NewRule();
    if (reader)
        reader->GetPingRule(hostID, rule);
}

void TVeyBlogInfo::SetCapabilities(TVeyBlogCapabilities capabilities) {
    std::lock_guard guard(lock_);
    capabilities_ = std::move(capabilities);
}

bool TVeyBlogInfo::HostSupportsComments(int32_t hostID) {
    std::function<bool(int32_t)> ask;
    {
        std::lock_guard guard(lock_);
        // Copied for the same reason as the rule factory: the callback may take long or call back,
        // and a replacement must not pull it away meanwhile.
        ask = capabilities_.SupportsComments;
    }
    return ask && ask(hostID);
}

bool TVeyBlogInfo::HostSupportsPages(int32_t hostID) {
    std::function<bool(int32_t)> ask;
    {
        std::lock_guard guard(lock_);
        ask = capabilities_.SupportsPages;
    }
    return ask && ask(hostID);
}

bool TVeyBlogInfo::HostRecentPostsFlag(int32_t hostID) {
    std::function<int32_t(int32_t)> ask;
    {
        std::lock_guard guard(lock_);
        ask = capabilities_.CanGetRecentPosts;
    }
    // Bit 9 is the mask 512: an answer of 512 or 513 means yes, 511 means no.
    return ask && (ask(hostID) & (1 << kRecentPostsBit)) != 0;
}

bool TVeyBlogInfo::MakeBasicAuthorization(const QString& userName, const QString& password,
                                          QString& header) {
    try {
        // The credentials are encoded in a code page, not as UTF-8, before Base64. User "a" with
        // password "b" gives "a:b" and then "YTpi".
        const QByteArray bytes = EncodeToCodePage(userName + QLatin1Char(':') + password);
        // The line break is part of the value, so it is a complete header line. If the encoding
        // raises, the caller's header stays as it was.
        header = QStringLiteral("Authorization: Basic ") + QString::fromLatin1(bytes.toBase64()) +
                 QStringLiteral("\r\n");
        return true;
    } catch (...) {
        qCWarning(lcOskelle, "Building a Basic authorization failed: %s",
                  qPrintable(CurrentExceptionText()));
        return false;
    }
}

void TVeyBlogInfo::ResetGoogleLogin(int32_t hostID) {
    // Other hosts keep no login here, so there is nothing to reset.
    if (!IsGoogleHost(hostID))
        return;
    try {
        auth_->Reset();
    } catch (...) {
        qCWarning(lcOskelle, "Resetting the login failed: %s", qPrintable(CurrentExceptionText()));
    }
}

void TVeyBlogInfo::StopGoogleLogin() {
    auth_->Stop();
}

void TVeyBlogInfo::AnswerCaptcha(const TVeyCaptchaRequireRec& request) {
    TVeyCaptchaRequireRec copy = request;
    // Cleared on a copy; the caller's request keeps its value.
    copy.Value3 = 0;
    auth_->StartCaptchaRequest(copy);
}

bool TVeyBlogInfo::AnswerVerifyCode(const TKibVerifyCodeReturnInfoRec& answer) {
    return auth_ && auth_->AnswerVerifyCode(answer);
}

void TVeyBlogInfo::SetOnTaskError(TVeyOnTaskErrorEvent handler) {
    std::lock_guard guard(lock_);
    onTaskError_ = std::move(handler);
}

void TVeyBlogInfo::SetOnVerifyCode(TVeyOnVerifyCodeEvent handler) {
    auth_->SetOnVerifyCode(std::move(handler));
}

void TVeyBlogInfo::SetOnBloggerTokenCaptcha(TVeyOnBloggerTokenCaptchaEvent handler) {
    auth_->SetOnBloggerTokenCaptcha(std::move(handler));
}

void TVeyBlogInfo::SetOnPicasaTokenCaptcha(TVeyOnPicasaTokenCaptchaEvent handler) {
    auth_->SetOnPicasaTokenCaptcha(std::move(handler));
}

// For "mine.host:8080/diary/x" this gives "mine", BlogPathName gives "diary" and BlogHost gives
// "mine.host".
QString TVeyBlogInfo::BlogName(const QString& address) {
    return BeforeFirst(Bare(address), QLatin1Char('.'));
}

QString TVeyBlogInfo::BlogPathName(const QString& address) {
    const QString text = Bare(address);
    const auto slash = text.indexOf(QLatin1Char('/'));
    // An address without a path gives an empty name, not the host.
    if (slash < 0)
        return {};
    return BeforeFirst(text.mid(slash + 1), QLatin1Char('/'));
}

QString TVeyBlogInfo::BlogHost(const QString& address) {
    // Cut at the slash first and then at the colon, so a colon further along the path does no
    // harm.
    return BeforeFirst(BeforeFirst(Bare(address), QLatin1Char('/')), QLatin1Char(':'));
}

// Only the first occurrence of a placeholder is replaced. The user name is cut at its first dot,
// so "user.one" is filled in as "user".
void TVeyBlogInfo::FillPlaceholders(const QString& userName, const QString& address,
                                    TVeyHostInfoRec& host) {
    static const QString user = QStringLiteral("..username..");
    static const QString blog = QStringLiteral("..blogname..");
    static const QString bloghost = QStringLiteral("..bloghost..");
    const QString shortUser = BeforeFirst(userName, QLatin1Char('.'));

    QString pattern = host.EngineName;
    ReplaceFirst(pattern, user, shortUser);
    // The blog name goes before the blog host: a pattern that holds the first does not get the
    // second filled in.
    if (pattern.contains(blog))
        ReplaceFirst(pattern, blog, BlogName(address));
    else
        ReplaceFirst(pattern, bloghost, BlogHost(address));
    host.EngineName = pattern;

    QString first = host.EndPoints[0].Path;
    // A path takes either the user name or the blog's path name, not both. With no path in the
    // address the placeholder is replaced by nothing.
    if (first.contains(user))
        ReplaceFirst(first, user, shortUser);
    else
        ReplaceFirst(first, blog, BlogPathName(address));
    // The first end point's filled path is given to the others as well.
    for (TVeyEndPointRec& endPoint : host.EndPoints)
        endPoint.Path = first;
}

// On false the header's status holds the reason, and task is only part filled, with its
// placeholders still in place.
bool TVeyBlogInfo::GetTaskBlogInfo(const TVeyBlogInfoRec& blog, TVeyTaskBlogInfoRec& task,
                                   TVeyTaskActionRec& header) {
    task.Text1 = blog.Text1;
    task.BlogID = blog.BlogID;
    task.BlogURL = blog.BlogURL;
    task.Text2 = blog.Text3;
    task.Account = blog.Account;
    // Has to come before NeedsLogin and FillPlaceholders, which both read the host filled in here.
    GetHostInfo(blog.BlogType, blog.Text2, task.Host);

    const QString& userName = blog.Account.UserName;
    if (NeedsLogin(task.Host)) {
        if (IsGoogleHost(blog.BlogType)) {
            // Set before the token is asked for, so the login object knows which blog the request
            // belongs to.
            auth_->SetAccountId(blog.BlogID);
            QString token;
            TJebGoogleTokenOutcome outcome;
            // Host 10001 asks for token kind 1, host 1 for kind 0.
            const uint8_t kind = blog.BlogType == kHostAlbumService ? 1 : 0;
            const uint8_t result =
                auth_->GetToken(kind, header, userName, blog.Account.Password, token, outcome);
            if (result != JebGoogleToken::Delivered) {
                header.Status.Success = false;
                header.Status.ErrorClass = outcome.Error.ErrorClass;
                header.Status.ErrorMessage = outcome.Error.ErrorMessage;
                // A captcha gets its own code, 141, and its two texts replace the message set
                // above; otherwise the token result itself becomes the error code.
                if (outcome.CaptchaMet) {
                    header.Status.ErrorCode = kErrorCaptcha;
                    header.Status.ErrorMessage =
                        outcome.CaptchaText1 + QStringLiteral("\r\n") + outcome.CaptchaText2;
                } else {
                    header.Status.ErrorCode = result;
                }
                return false;
            }
            task.Host.AuthHeader =
                QStringLiteral("Authorization: GoogleLogin auth=") + token + QStringLiteral("\r\n");
        } else if (!MakeBasicAuthorization(userName, blog.Account.Password, task.Host.AuthHeader)) {
            header.Status = {false, kErrorBasicFailed, QStringLiteral("Exception"),
                             QStringLiteral("The authorization could not be built")};
            return false;
        }
    }
    // Runs for hosts without a login too, since their patterns can hold the same placeholders.
    FillPlaceholders(userName, blog.BlogURL, task.Host);
    // A display text the caller has already set is kept.
    if (task.DisplayText.isEmpty())
        task.DisplayText = userName;
    return true;
}
