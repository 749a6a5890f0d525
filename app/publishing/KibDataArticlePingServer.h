#pragma once

#include "DataSet.h"
#include "LannixArticleIntf.h"

#include <functional>

// The posts an article comments on, notified by Pingback or TrackBack when
// the article is published. Edited in memory; the caller stores the array.
class TdmArticlePingServer {
public:
    TdmArticlePingServer();

    // False, changing nothing, when the target is a duplicate: a TrackBack
    // whose address another row has; a Pingback whose address a row of the
    // other type has, unless some other row has its permalink. Addresses
    // and permalinks compare exactly. On a duplicate the cursor stays on it.
    bool SaveServer(const TVeyArticlePingServerInfoRec& Server);
    [[nodiscard]] bool HasPingServers() const { return !cdsArticlePingServer.IsEmpty(); }
    [[nodiscard]] int GetCount() const { return cdsArticlePingServer.RecordCount(); }
    void GetFocusedServer(TVeyArticlePingServerInfoRec& Server);
    void DeleteFocused();
    // Appends the rows in data-set order; the cursor stays where it was.
    void GetServers(TVeyArticlePingServerInfoArray& Servers);
    void LoadServers(int32_t ArticleId, const TVeyArticlePingServerInfoArray& Servers);
    [[nodiscard]] int32_t ArticleId() const { return articleId_; }
    // Set by every save.
    [[nodiscard]] bool Modified() const { return modified_; }
    // A row id the store has never given; the store's generator unless a
    // test sets it.
    std::function<int32_t()> NewId;

    TClientDataSet cdsArticlePingServer{QStringLiteral("cdsArticlePingServer")};
    TClientDataSet cdsArticlePingServerProcess{QStringLiteral("cdsArticlePingServerProcess")};

private:
    [[nodiscard]] bool IsDuplicate(const TVeyArticlePingServerInfoRec& Server);

    int32_t articleId_ = 0;
    bool modified_ = false;
};
