#pragma once

// The module's window onto the article module's blog list. Apart from the
// module's other units because the data module's records and the blog
// manager's cannot share one unit.

#include "MessageWindow.h"

#include <QString>
#include <cstdint>

class TVeyBlogListDataController;

// Nil when the article module does not exist.
[[nodiscard]] TVeyBlogListDataController* TakeBlogListController();
void GiveBlogListControllerBack(TVeyBlogListDataController* controller);

void LookUpBlogAccount(TVeyBlogListDataController& controller, int32_t accountId, void* info);
// The records are the blog list's account and blog records; the blog
// record gets a zeroed one filled by the controller.
void LookUpBlogRec(TVeyBlogListDataController& controller, int32_t blogId, void* record);
// The host of a blog; 0 for an unknown one.
[[nodiscard]] int32_t LookUpBlogHostId(TVeyBlogListDataController& controller, int32_t blogId);
void LookUpNodeName(TVeyBlogListDataController& controller, int32_t id, QString& name);

// The article module removes an article after its posts were deleted.
void RemoveDeletedArticle(int32_t articleId);

// A stored post's title by its server key, read through the store on any
// thread; empty when the post or its article is not there.
[[nodiscard]] QString ReadPostTitle(const QString& postKey);

// What an alert shows of a blog account, asked of the module's window from a
// library's thread; defaults for an unknown account.
struct TKibAlertAccount {
    int32_t AlertIconIndex = -1;
    QString Name;
};
[[nodiscard]] TKibAlertAccount ReadAlertAccount(HWND module, int32_t accountId);

// The name and address of a blog, asked of the module's window from a
// library's thread; empty for an unknown blog.
[[nodiscard]] TKibAlertAccount ReadBlogNameAndLink(HWND module, int32_t blogId, QString& link);

struct TVeyProxyInfoRec;
// The stored proxy settings of a kind (1 HTTP, 2 HTTPS, 3 FTP); the mode
// stays 0 (no proxy) without a store or for another kind.
void ReadProxySettings(uint8_t kind, uint8_t& mode, TVeyProxyInfoRec& proxy);
