/*
 * Prepares the shared caller for a browser-like request, clearing the content type when none is
 * wanted.
 */
#include "VeyJRJSite.h"

#include "VeySitePages.h"

void TVeyJRJSite::SetFormHeaders(const QString& referer, bool withContentType) {
    IJebHTTPCaller& caller = Caller();
    vey_site_pages::SetBrowserHeaders(caller, referer, false);
    caller.SetContentType(withContentType ? vey_site_pages::kFormType : QString());
}
