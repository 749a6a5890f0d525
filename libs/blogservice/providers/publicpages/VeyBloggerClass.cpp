#include "VeyBloggerClass.h"

#include "JebFormBody.h"
#include "JebMultiPartFormDataStream.h"
#include "VeyProviderHosts.h"
#include "VeySitePages.h"
#include "VeySiteRegistration.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace {

constexpr uint8_t kBlgRedirected = 9;

const QString kBlgAccept = QStringLiteral(
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/x-ms-application, application/x-ms-xbap, application/vnd.ms-xpsdocument, "
    "application/xaml+xml, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*");

QString FormValueBlg(const QString& page, const QString& marker, int spaces, qsizetype& end) {
    const QRegularExpression value(QRegularExpression::escape(marker) +
                                   QStringLiteral("\\r?\\n {%1}value=\"([^\"]*)\"").arg(spaces));
    const QRegularExpressionMatch match = value.match(page);
    if (!match.hasMatch()) {
        end = 0;
        return {};
    }
    end = match.capturedEnd();
    return match.captured(1);
}

}  // namespace

TVeyBloggerClass::TVeyBloggerClass() {
    providerId_ = Id;
    service_ = ProviderHost(VeyProviderRole::BloggerService);
    accounts_ = ProviderHost(VeyProviderRole::BloggerAccounts);
    terms_ = ProviderHost(VeyProviderRole::BloggerTerms);
}

QString TVeyBloggerClass::BlogIdOf(const QString& text) {
    const QString id =
        TextBetween(text, QStringLiteral("/feeds/"), QStringLiteral("/posts/"), true);
    return id.isEmpty() ? text : id;
}

void TVeyBloggerClass::SetFormHeaders(const QString& referer, bool form) {
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetBrowserHeaders(caller, referer, false, kBlgAccept);
    caller.SetContentType(form ? QStringLiteral("application/x-www-form-urlencoded") : QString());
}

bool TVeyBloggerClass::Login(const TVeyCBACustomHostInfoRec& host) {
    unconfirmedLogin_ = true;
    if (!ReuseLoginSession(host.UserName, host.Password, sessionText_, QString())) {
        unconfirmedLogin_ = false;
        parseMode_ = 1;
        const QString home = service_ + QStringLiteral("/home");
        QByteArray page;
        Caller().SetHandleRedirects(false);
        (void)HttpGetText(home, page);
        Caller().SetHandleRedirects(true);
        if (LastCode() == kBlgRedirected && !HttpGetText(lastURL_, page))
            return false;
        const QString signIn = lastURL_;
        const QString text = RawToText(page);
        qsizetype rest = 0;
        QString dsh = FormValueBlg(text, QStringLiteral("id=\"dsh\""), 11, rest);
        const QString galx =
            FormValueBlg(text.mid(rest), QStringLiteral("name=\"GALX\""), 13, rest);
        if (dsh.startsWith(QLatin1Char('-')))
            dsh.remove(0, 1);

        SetFormHeaders(signIn, true);
        const QString body = TJebFormBody(0)
                                 .Add("ltmpl", "start")
                                 .Add("continue", home)
                                 .Add("followup", home)
                                 .Add("service", "blogger")
                                 .Add("dsh", dsh, TJebFormEscape::Raw)
                                 .Add("ltmpl", "start")
                                 .Add("ltmpl", "start")
                                 .Add("timeStmp", QString())
                                 .Add("secTok", QString())
                                 .Add("GALX", galx, TJebFormEscape::Raw)
                                 .Add("Email", host.UserName.trimmed())
                                 .Add("Passwd", host.Password)
                                 .Add("rmShown", "1")
                                 .Add("signIn", "%E7%99%BB%E5%BD%95", TJebFormEscape::Raw)
                                 .Add("asts", QString())
                                 .Encoded();
        Caller().SetHandleRedirects(false);
        (void)HttpPostText(accounts_ + QStringLiteral("/accounts/ServiceLoginAuth"), body, false,
                           page);
        Caller().SetHandleRedirects(true);
        if (LastCode() == kBlgRedirected) {
            SetFormHeaders(signIn, false);
            if (!HttpGetText(lastURL_, page))
                return false;
            const QString next =
                TextBetweenRaw(page, QStringLiteral("url=&#39;"), QStringLiteral("&#39;"), false);
            if (next.isEmpty()) {
                SetFailure(CodeNoSignInAddress, QStringLiteral("EJebServerError"),
                           QString::fromUtf8(page));
                return false;
            }
            if (!HttpGetText(next, page))
                return false;
        } else {
            // Not redirected: taken as signed in, the upload decides.
            unconfirmedLogin_ = true;
        }
    }
    if (!Succeeded())
        return false;
    SetLoginState(true, QString());
    return true;
}

void TVeyBloggerClass::NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                                      const TVeyCBANewMediaObjectInfoRec& request,
                                      TVeyCBANewMediaObjectResultRec& result) {
    if (!Login(host))
        return;
    const auto dropLogin = [this] {
        // A login that only seemed to hold is not kept for the next time.
        if (unconfirmedLogin_) {
            SetLoginState(false, QString());
        }
    };
    const QString id = BlogIdOf(request.BlogId);
    const QString form = service_ + QStringLiteral("/upload-image.g?blogID=%1").arg(id);
    Caller().SetReferer(service_ + QStringLiteral("/post-create.g?blogID=%1").arg(id));
    QByteArray page;
    if (!HttpGetText(form, page)) {
        dropLogin();
        return;
    }
    const QString formText =
        TextBetweenRaw(page, QStringLiteral("<form action=\"/upload-image.do\""),
                       QStringLiteral("</form>"), false);
    const QString token = TextBetween(formText, QStringLiteral("name=\"security_token\" value=\""),
                                      QStringLiteral("\""), false);

    QFile file(request.Media.LocalFile);

    if (!OpenPicture(file))

        return;
    TJebMultiPartFormDataStream body;
    body.SetUTF8(true);
    body.AddFormField(QStringLiteral("security_token"), token);
    body.AddFormField(QStringLiteral("blogID"), id);
    body.AddFormField(QStringLiteral("image-file0"), request.Media.FileName);
    body.AddFile(QStringLiteral("image-file0"), request.Media.FileName, &file,
                 request.Media.MimeType);
    for (int i = 1; i <= 4; ++i) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        body.AddFile(QStringLiteral("image-file%1").arg(i), QString(), &empty,
                     QStringLiteral("application/octet-stream"));
    }
    for (int i = 0; i <= 4; ++i)
        body.AddFormField(QStringLiteral("image-web%1").arg(i), QString());
    body.AddFormField(QStringLiteral("postImagesPosition"), QStringLiteral("LEFT"));
    body.AddFormField(QStringLiteral("postImagesSize"), QStringLiteral("LARGE"));
    body.AddFormField(QStringLiteral("keepThisLayout"), QStringLiteral("true"));
    if (formText.contains(terms_ + QStringLiteral("/intl/en_US/web/tos.html")))
        body.AddFormField(QStringLiteral("acceptTerms"), QStringLiteral("true"));
    body.Finish();

    Caller().SetContentType(body.ContentType());
    Caller().SetReferer(form);
    QByteArray answer;
    if (!HttpPostStream(service_ + QStringLiteral("/upload-image.do"), body, false, answer)) {
        dropLogin();
        return;
    }
    const QString main =
        TextBetweenRaw(answer, QStringLiteral("\"mainSrc\":"), QStringLiteral(","), false);
    result.URL = TextBetween(main, QStringLiteral("\""), QStringLiteral("\""), false);
    if (result.URL.isEmpty()) {
        SetFailure(CodeNoPictureAddress, QStringLiteral("EJebServerError"),
                   QString::fromUtf8(answer));
        dropLogin();
    }
}

constexpr int32_t kBloggerHostIds[] = {1, 10001};
constexpr TProviderHostDefault kBloggerHosts[] = {
    {VeyProviderRole::BloggerService, "http://www.blogger.com"},
    {VeyProviderRole::BloggerAccounts, "https://www.google.com"},
    {VeyProviderRole::BloggerTerms, "http://www.picasa.com"},
};

VEY_SITE_PROVIDER(TVeyBloggerClass, .HostIds = kBloggerHostIds, .Hosts = kBloggerHosts);
