#pragma once

// The module's window onto the article module's blog list. Apart from the
// module's other units because the data module's records and the blog
// manager's cannot share one unit.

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
void LookUpNodeName(TVeyBlogListDataController& controller, int32_t id, QString& name);

// The article module removes an article after its posts were deleted.
void RemoveDeletedArticle(int32_t articleId);
