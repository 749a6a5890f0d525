// The conversions of the hosted web-diary service: its first interface
// (user information, categories) and its second (sign-up, new blog,
// account, alerts, posts).
#include "JebLibUtils.h"
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

namespace {

// Goes out as the first field of the requests in SorvellGetUserInfo and SorvellGetAlertCount; the
// other calls here are made without it.
const QString kAppName = QStringLiteral("Tesmar Lumivo");

}  // namespace

// Takes effect from the next SignUp, which reads the flag once at its start; a sign-up already
// past that point keeps the value it read.
void TVeyConvertBlogApi::SetSignUpTextsEscapedTwice(bool twice) {
    std::lock_guard guard(lock_);
    signUpTextsEscapedTwice_ = twice;
}

// SigningClientFor hands this function to each client it makes, so it has to be set before SignUp
// or CreateBlog is called.
void TVeyConvertBlogApi::SetTextDigest(std::function<QString(const QString&)> digest) {
    std::lock_guard guard(lock_);
    textDigest_ = std::move(digest);
}

// The request record is unused because the call needs only the account's name and password, which
// come from the host. The Lumivo calls go to the HostedA end point, the Sorvell calls to HostedB.
void TVeyConvertBlogApi::LumivoGetUserInfo(TVeyHostRec host, TVeyUIGetUserInfoInfoRec,
                                           TVeyUIGetUserInfoResultRec& result) {
    TVeyLumivoGetUserInfoResultRec answer;
    Ask(host, VeyEndPointKind::HostedA, &TVeyBlogApi::LumivoGetUserInfo,
        {host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.HasBlog = answer.HasBlog ? 1 : 0;
    result.Message = answer.Message;
    result.URL = answer.URL;
}

void TVeyConvertBlogApi::LumivoGetCategories(TVeyHostRec host,
                                             TVeyUIGetBlogListCategoriesInfoRec request,
                                             TVeyUIGetBlogListCategoriesResultRec& result) {
    TVeyLumivoGetCategoriesResultRec answer;
    Ask(host, VeyEndPointKind::HostedA, &TVeyBlogApi::LumivoGetCategories,
        {request.BlogId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    // Each record is filled by position, with the description ahead of the title, and its second
    // field is the fixed text "0". Categories are appended to what the result already holds, while
    // Tags is replaced.
    for (const TVeyLumivoCategoryItemRec& c : answer.Categories)
        result.Categories.append(
            {c.CategoryId, QStringLiteral("0"), c.Description, c.Title, c.URL, c.RSSURL});
    result.Tags = answer.Tags;
}

// Common start of SignUp and CreateBlog. The client is made before lock_ is taken, so the lock
// covers only the handing over of textDigest_. Callers must not hold lock_ themselves.
IPtr<TVeyBlogApi> TVeyConvertBlogApi::SigningClientFor(const TVeyHostRec& host) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::HostedB);
    std::lock_guard guard(lock_);
    client->SetTextDigest(textDigest_);
    return client;
}

void TVeyConvertBlogApi::SignUp(TVeyHostRec host, TVeyUISignUpInfoRec request,
                                TVeyUISignUpResultRec& result) {
    bool twice = true;
    {
        // The inner block releases lock_ before SigningClientFor takes it again and before the
        // network call, which would otherwise hold up the setters.
        std::lock_guard guard(lock_);
        twice = signUpTextsEscapedTwice_;
    }
    // The service unescapes a sign-up's texts once more than XML does.
    if (twice) {
        // Changes only this method's own copy of the request. A nickname "A&B" becomes "A&amp;B"
        // here, so the service's extra unescaping turns it back into "A&B". CreateBlog sends its
        // texts without this step.
        request.UserName = TJebLibUtils::XMLEscape(request.UserName);
        request.Password = TJebLibUtils::XMLEscape(request.Password);
        request.Email = TJebLibUtils::XMLEscape(request.Email);
        request.NickName = TJebLibUtils::XMLEscape(request.NickName);
    }
    IPtr<TVeyBlogApi> client = SigningClientFor(host);
    TKibAccountSignUpReturnInfoRec answer;
    client->SNSSignUp(request, answer);
    // The status is read from the client that made the call, and the answer is handed on only when
    // it reports success; a failed sign-up leaves result.Answer as it was.
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Answer = answer;
}

void TVeyConvertBlogApi::CreateBlog(TVeyHostRec host, TVeyUICreateBlogInfoRec request,
                                    TVeyUICreateBlogResultRec& result) {
    IPtr<TVeyBlogApi> client = SigningClientFor(host);
    TKibAccountCreateBlogReturnInfoRec answer;
    client->SNSCreateBlog(request, answer);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Answer = answer;
}

void TVeyConvertBlogApi::SorvellGetUserInfo(TVeyHostRec host, TVeyUIGetUserInfoInfoRec,
                                            TVeyUIGetUserInfoResultRec& result) {
    TVeySorvellSNSGetUserInfoResultRec answer;
    Ask(host, VeyEndPointKind::HostedB, &TVeyBlogApi::SorvellSNSGetUserInfo,
        {kAppName, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.AccountText = answer.Account;
    result.URL = answer.URL;
    // Brings the service's number down to 0 or 1, so an answer of 3 is reported as 1.
    result.HasBlog = answer.HasBlog != 0 ? 1 : 0;
    result.Message = answer.Message;
    result.UserId = answer.UserId;
}

void TVeyConvertBlogApi::SorvellGetAlertCount(TVeyHostRec host, TVeyUIGetAlertCountInfoRec request,
                                              TVeyUIGetAlertCountResultRec& result) {
    TVeySorvellSNSGetAlertCountResultRec answer;
    Ask(host, VeyEndPointKind::HostedB, &TVeyBlogApi::SorvellSNSGetAlert,
        {kAppName, host.UserName, host.Password, request.Number1, request.Number2}, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    result.Count = answer.AlertCount;
    result.Message = answer.Message;
    result.URL = answer.URL;
    // Filled by position, so these eight values must follow the field order of the result's alert
    // record. Alerts are appended, not replaced.
    for (const TVeySorvellSNSMoreAlertInfoRec& alert : answer.MoreAlerts)
        result.MoreAlerts.append({alert.Message, alert.URL, alert.Position, alert.Type,
                                  alert.Color1, alert.Color2, alert.Width, alert.IconURL});
}

// Takes no request record: the name and password of the host are all that is sent.
void TVeyConvertBlogApi::SorvellGetFirstAlert(TVeyHostRec host,
                                              TVeyUIGetFirstAlertResultRec& result) {
    TVeySorvellSNSGetFirstAlertResultRec answer;
    Ask(host, VeyEndPointKind::HostedB, &TVeyBlogApi::SorvellSNSGetFirstAlert,
        {host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Message = answer.Message;
    result.URL = answer.URL;
}

void TVeyConvertBlogApi::SorvellGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                        TVeyUIGetPostResultRec& result) {
    TVeySorvellBlogGetPostResultRec answer;
    Ask(host, VeyEndPointKind::HostedB, &TVeyBlogApi::SorvellBlogGetPost,
        {request.PostId, host.UserName, host.Password}, answer, result.Status);
    if (!result.Status.Success)
        return;
    result.DateCreated = answer.DateCreated;
    result.Permalink = answer.Permalink;
    result.Keywords = answer.Keywords;
    // An answer without categories does not wipe those the caller has already put into the result.
    if (!answer.Categories.isEmpty())
        result.Categories = answer.Categories;
    // The status is taken over from the request, not from the answer. Title and body are not
    // filled here either, so the caller must not expect them from this call.
    result.PostStatus = request.PostStatus;
}
