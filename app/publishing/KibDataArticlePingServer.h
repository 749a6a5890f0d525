#pragma once

#include "DataSet.h"
#include "LannixArticleIntf.h"

#include <functional>

// The posts an article comments on, notified by Pingback or TrackBack when
// the article is published.
class TdmArticlePingServer {
public:
    TdmArticlePingServer();

    // False, changing nothing, when another row has the same type and
    // address (and, for Pingback, the same permalink).
    bool SaveServer(const TVeyArticlePingServerInfoRec& Server);
    [[nodiscard]] bool HasPingServers() const { return !cdsArticlePingServer.IsEmpty(); }
    [[nodiscard]] int GetCount() const { return cdsArticlePingServer.RecordCount(); }
    void GetFocusedServer(TVeyArticlePingServerInfoRec& Server);
    void DeleteFocused();
    void GetServers(TVeyArticlePingServerInfoArray& Servers);
    void LoadServers(int32_t ArticleId, const TVeyArticlePingServerInfoArray& Servers);
    // A row id the store has never given; the store's generator unless a
    // test sets it.
    std::function<int32_t()> NewId;

    TClientDataSet cdsArticlePingServer{QStringLiteral("cdsArticlePingServer")};
    TClientDataSet cdsArticlePingServerProcess{QStringLiteral("cdsArticlePingServerProcess")};

private:
    [[nodiscard]] bool IsDuplicate(const TVeyArticlePingServerInfoRec& Server);

    int32_t articleId_ = 0;
};
