#include "VeySitePages.h"

#include "JebHTTPIntf.h"

namespace vey_site_pages {

void SetBrowserHeaders(IJebHTTPCaller& caller, const QString& referer, bool form,
                       const QString& accept) {
    caller.SetAccept(accept);
    caller.SetAcceptLanguage(QStringLiteral("zh-cn"));
    if (form)
        caller.SetContentType(kFormType);
    caller.SetAcceptEncoding(QStringLiteral("gzip, deflate"));
    caller.SetConnection(QStringLiteral("Keep-Alive"));
    caller.SetCacheControl(QStringLiteral("no-cache"));
    caller.SetReferer(referer);
}

}  // namespace vey_site_pages
