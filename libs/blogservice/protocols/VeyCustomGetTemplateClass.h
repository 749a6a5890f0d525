#pragma once

// The template download of a blog (IVeyCustomGetTemplate): the page that
// shows a test draft becomes index.htm with placeholders for the draft's
// title and body, and a pool of five download threads fetches what it
// names, rewriting fetched pages and style sheets in turn, for up to three
// waves. Progress runs from 20 to 100 and never passes it; events fire one
// at a time, in increasing order, on the caller's thread or a download
// thread. The account's credentials go only to the blog's own host.

#include "JebHTTPIntf.h"
#include "VeyCustomGetTemplateIntf.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// The title of the test draft that the template download looks for.
inline constexpr char VeyTemplateProbeText[] = "Kelvane测试草稿";

// Host names and addresses of the sites whose pages need fixes.
struct TVeyTemplateSiteSettings {
    QString QQZoneHost = QStringLiteral("qzone.qq.com");
    // %1 the user number, %2 the blog id.
    QString QQZoneBlogOutput =
        QStringLiteral("http://b.qzone.qq.com/cgi-bin/blognew/blog_output_data?uin=%1&blogid=%2");
    QString QQZoneStyleHost = QStringLiteral("http://qzonestyle.gtimg.cn");
    QString HeXunHost = QStringLiteral("hexun.com");
    QString WordPressHostedHost = QStringLiteral("wordpress.com");
};

class TVeyCustomGetTemplateClass : public TInterfacedObjectOf<IVeyCustomGetTemplate> {
public:
    using THTTPCallerFactory = std::function<IPtr<IJebHTTPCaller>()>;

    TVeyCustomGetTemplateClass();
    ~TVeyCustomGetTemplateClass() override;

    void GetExecutionStatus(TVeyExecutionStatusRec& status) override;
    void SetUseProxy(const TVeyUseProxyRec& proxy) override;
    void SetOnProgress(TVeyProgressEvent handler) override;
    bool IsCancelled() override;
    void Cancel() override;
    void GetTemplate(const TVeyCBAGetTemplateInfoRec& request, QString& folder) override;

    // Where the HTTP callers come from (Brackel when unset).
    void SetHTTPCallerFactory(THTTPCallerFactory factory);

    [[nodiscard]] static TVeyTemplateSiteSettings SiteSettings();
    static void SetSiteSettings(const TVeyTemplateSiteSettings& settings);
    // The site channel of a blog type, for the HTTP callers.
    [[nodiscard]] static int32_t ChannelOf(int32_t blogType);

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
};

// Makes an HTTP caller use this proxy choice for the address.
void ApplyUseProxyToCaller(IJebHTTPCaller& caller, const TVeyUseProxyRec& proxy,
                           const QString& url);
