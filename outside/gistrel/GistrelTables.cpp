#include "GistrelTables.h"

namespace {

// Well-known public weblog ping services: data only, nothing here sends.
const TVeyPingServiceProviderRec kPingServices[] = {
    {1, QStringLiteral("Ping-o-Matic"), QStringLiteral("http://rpc.pingomatic.com/"), 0, 1},
    {2, QStringLiteral("Weblogs.com"), QStringLiteral("http://rpc.weblogs.com/RPC2"), 1, 1},
    {3, QStringLiteral("Feed Burner"), QStringLiteral("http://ping.feedburner.com/"), 0, 0},
    {4, QStringLiteral("Blo.gs"), QStringLiteral("http://ping.blo.gs/"), 1, 0},
    {5, QStringLiteral("Twingly"), QStringLiteral("http://rpc.twingly.com/"), 0, 0},
    {6, QStringLiteral("Moreover"), QStringLiteral("http://api.moreover.com/RPC2"), 1, 0},
    {7, QStringLiteral("Syndic8"), QStringLiteral("http://ping.syndic8.com/xmlrpc.php"), 0, 0},
    {8, QStringLiteral("Blogdigger"), QStringLiteral("http://www.blogdigger.com/RPC2"), 0, 0},
    {9, QStringLiteral("Newsgator"),
     QStringLiteral("http://services.newsgator.com/ngws/xmlrpcping.aspx"), 0, 0},
    {10, QStringLiteral("BlogShares"), QStringLiteral("http://www.blogshares.com/rpc.php"), 0, 0},
};

}  // namespace

bool TGistrel::GetPingServiceProviders(TVeyPingServiceProviderArray& Providers,
                                       QString& ErrorText) {
    Providers.clear();
    ErrorText.clear();
    for (const TVeyPingServiceProviderRec& r : kPingServices)
        Providers.append(r);
    return true;
}
