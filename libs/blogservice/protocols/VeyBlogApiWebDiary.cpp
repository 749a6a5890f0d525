// The calls of the hosted web-diary service. It answers under two method
// prefixes; hosts 88 and 89 speak "lumivo." where a call can choose.

#include "HolvaneIntf.h"
#include "KibLibraryGetters.h"
#include "VeyBlogApi.h"
#include "VeyBlogApiRead.h"

using namespace VeyRpc;

namespace {

// An int member, or a decimal text standing for one.
int32_t IntMember(IJebRpcStruct* st, const char* key) {
    const IPtr<IJebRpcResult> value = Member(st, key);
    return value->IsInteger() ? value->AsInteger() : ToInt(value->AsString());
}

QString SystemSHA1(const QString& text) {
    IPtr<IHolvane> service;
    GetSystemService(service);
    if (!service)
        throw Exception(QStringLiteral("The system service is not available."));
    QString digest;
    service->GetTextSHA1(text, true, digest);
    return digest;
}

void ReadMoreAlert(IJebRpcStruct* st, TVeySorvellSNSMoreAlertInfoRec& alert) {
    alert.Message = Required(st, "msg");
    alert.URL = Required(st, "url");
    alert.Position = static_cast<uint8_t>(IntMember(st, "pos"));
    alert.Type = static_cast<uint8_t>(IntMember(st, "type"));
    alert.Color1 = IntMember(st, "color1");
    alert.Color2 = IntMember(st, "color2");
    alert.Width = IntMember(st, "width");
    alert.IconURL = alert.Type == 255 ? Required(st, "iconurl") : QString();
}

}  // namespace

QString TVeyBlogApi::SignRequest(const QString& joined) const {
    const QString text = joined.toLower();
    return (textDigest_ ? textDigest_(text) : SystemSHA1(text)).toLower();
}

void TVeyBlogApi::LumivoGetUserInfo(TVeyLumivoGetUserInfoRec request,
                                    TVeyLumivoGetUserInfoResultRec& result) {
    Operation([&] {
        auto call = Request("lumivo.sns.getUserInfo", {request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.HasBlog = RequiredBool(st.get(), "hasBlog");
        result.Message = Required(st.get(), "msg");
        result.URL = Required(st.get(), "url");
    });
}

void TVeyBlogApi::LumivoGetCategories(TVeyLumivoGetCategoriesRec request,
                                      TVeyLumivoGetCategoriesResultRec& result) {
    Operation([&] {
        auto call = Request("lumivo.blog.getCategories",
                            {request.BlogId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto groups = answer->AsArray();
        for (int g = 0; g < groups->Count(); ++g) {
            const auto group = groups->GetItem(g)->AsStruct();
            const QString type = Required(group.get(), "type");
            if (type == S("tag")) {
                const auto items = Member(group.get(), "items")->AsArray();
                result.Tags.clear();
                for (int i = 0; i < items->Count(); ++i) {
                    const auto item = items->GetItem(i)->AsStruct();
                    result.Tags.append({Required(item.get(), "tagname"),
                                        Required(item.get(), "htmlUrl"),
                                        Required(item.get(), "tagid")});
                }
            } else if (type == S("category")) {
                // The service puts the whole blog first; it is no category.
                const auto items = Member(group.get(), "items")->AsArray();
                result.Categories.clear();
                for (int i = 1; i < items->Count(); ++i) {
                    const auto item = items->GetItem(i)->AsStruct();
                    result.Categories.append(
                        {Required(item.get(), "title"), Required(item.get(), "description"),
                         Required(item.get(), "htmlUrl"), Required(item.get(), "rssUrl"),
                         Required(item.get(), "categoryid")});
                }
            }
        }
    });
}

void TVeyBlogApi::SNSSignUp(TKibAccountSignUpInfoRec request,
                            TKibAccountSignUpReturnInfoRec& result) {
    Operation([&] {
        const QString signature = SignRequest(request.UserName + request.Password + request.Email +
                                              request.NickName + request.AppKey);
        // The serializer escapes the texts for the wire; the key is only signed.
        auto call = Request("lumivo.sns.signUp", {request.UserName, request.Password, request.Email,
                                                  request.NickName, signature});
        call->AddInteger(request.Number);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.Status = IntMember(st.get(), "status") != 0 ? 1 : 0;
        result.UserNameMsg = Required(st.get(), "usernameMsg");
        result.EmailMsg = Required(st.get(), "emailMsg");
        result.UserURL = Required(st.get(), "userURL");
        result.UserID = Required(st.get(), "userID");
    });
}

void TVeyBlogApi::SNSCreateBlog(TKibAccountCreateBlogInfoRec request,
                                TKibAccountCreateBlogReturnInfoRec& result) {
    Operation([&] {
        const uint8_t number = static_cast<uint8_t>(request.Number);
        const QString signature =
            SignRequest(request.BlogName + request.BlogTitle + request.BlogText3 +
                        request.BlogText4 + QString::number(number) + request.AppKey);
        auto call = Request("lumivo.sns.createBlog", {request.BlogName, request.BlogTitle,
                                                      request.BlogText3, request.BlogText4});
        call->AddInteger(number);
        call->AddString(signature);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.Status = IntMember(st.get(), "status") != 0 ? 1 : 0;
        result.BlogNameMsg = Required(st.get(), "blognameMsg");
        result.BlogTitleMsg = Required(st.get(), "blogtitleMsg");
        result.ErrorMsg = Required(st.get(), "errorMsg");
        result.BlogID = Required(st.get(), "blogID");
    });
}

void TVeyBlogApi::SorvellSNSGetUserInfo(TVeySorvellSNSGetUserInfoRec request,
                                        TVeySorvellSNSGetUserInfoResultRec& result) {
    Operation([&] {
        const QString method =
            ChooseMethodName(S("sorvell.sns.getUserInfo"), S("lumivo.sns.getUserInfo"));
        auto call = NewRpcFunction(method);
        if (!IsLumivoHost())
            call->AddString(request.AppName);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.Account = Required(st.get(), "account");
        result.URL = Required(st.get(), "url");
        result.UserId = Required(st.get(), "uid");
        result.Message = Required(st.get(), "msg");
        const IPtr<IJebRpcResult> hasBlog = Member(st.get(), "hasBlog");
        if (hasBlog->IsBoolean())
            result.HasBlog = hasBlog->AsBoolean() ? 1 : 0;
        else if (hasBlog->IsInteger())
            result.HasBlog = hasBlog->AsInteger() != 0 ? 1 : 0;
    });
}

void TVeyBlogApi::SorvellSNSGetAlert(TVeySorvellSNSGetAlertCountRec request,
                                     TVeySorvellSNSGetAlertCountResultRec& result) {
    Operation([&] {
        const QString method =
            ChooseMethodName(S("sorvell.sns.getAlert"), S("lumivo.sns.getAlert"));
        auto call = NewRpcFunction(method);
        if (!IsLumivoHost())
            call->AddString(request.AppName);
        call->AddString(request.UserName);
        call->AddString(request.Password);
        call->AddInteger(request.Number1);
        call->AddInteger(request.Number2);
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.AlertCount = IntMember(st.get(), "alertCount");
        result.Message = Required(st.get(), "msg");
        result.URL = Required(st.get(), "url");
        if (!Has(st.get(), "moreAlert"))
            return;
        const auto list = Member(st.get(), "moreAlert")->AsArray();
        result.MoreAlerts.resize(list->Count());
        for (int i = 0; i < list->Count(); ++i)
            ReadMoreAlert(list->GetItem(i)->AsStruct().get(), result.MoreAlerts[i]);
    });
}

void TVeyBlogApi::SorvellSNSGetFirstAlert(TVeySorvellSNSGetFirstAlertRec request,
                                          TVeySorvellSNSGetFirstAlertResultRec& result) {
    Operation([&] {
        auto call = Request("sorvell.sns.getFirstAlert", {request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.Message = Required(st.get(), "msg");
        result.URL = Required(st.get(), "url");
    });
}

void TVeyBlogApi::SorvellBlogGetPost(TVeySorvellBlogGetPostRec request,
                                     TVeySorvellBlogGetPostResultRec& result) {
    result.DateCreated = NoDateTime;
    Operation([&] {
        auto call =
            Request("sorvell.blog.getPost", {request.PostId, request.UserName, request.Password});
        IPtr<IJebRpcResult> answer;
        if (!Call(call.get(), answer))
            return;
        const auto st = answer->AsStruct();
        result.Permalink = Required(st.get(), "permaLink");
        result.PostId = Required(st.get(), "postid");
        result.Keywords = Required(st.get(), "mt_keywords");
        result.DateCreated = ReadDateMember(st.get(), S("dateCreated"));
        if (!Has(st.get(), "categories"))
            return;
        const IPtr<IJebRpcResult> categories = Member(st.get(), "categories");
        if (!categories->IsArray())
            return;
        const auto list = categories->AsArray();
        for (int i = 0; i < list->Count(); ++i)
            result.Categories.append(list->GetItem(i)->AsString());
    });
}
