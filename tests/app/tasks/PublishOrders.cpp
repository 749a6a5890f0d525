#include "PublishOrders.h"

#include "KibRoTaskManager.h"
#include "KibRoTaskPublishing.h"

void PublishArticles(TdmRoTaskManager& module, const std::vector<int32_t>& articles, int32_t blogId,
                     int intervalMinutes, TDateTime at) {
    TVeyNMPublishBlogToRec order;
    for (const int32_t id : articles) {
        TVeyArticleToPostRec article;
        article.ArticleId = id;
        article.Title = QStringLiteral("Title %1").arg(id);
        order.Articles.append(article);
    }
    TKibPublishTargetInfoRec target;
    target.BlogId = blogId;
    target.ScheduleTime = at;
    order.Targets.append(target);
    order.IntervalMinutes = intervalMinutes;
    order.BrowseMode = 1;
    module.UIPublishPost(order, false);
}
