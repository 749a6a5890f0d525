/*
 * Builds one publish order for the task module and fills a store with the rows that such an order
 * can name. The two functions share no state and meet only in the ids: an order that is to find
 * its blog and articles uses blog 30 and articles 1 to 4.
 */
#include "PublishOrders.h"

#include "DatabaseTestStore.h"
#include "KibRoTaskManager.h"
#include "KibRoTaskPublishing.h"

void PublishArticles(TdmRoTaskManager& module, const std::vector<int32_t>& articles, int32_t blogId,
                     int intervalMinutes, TDateTime at, uint8_t browseMode, int32_t signatureKind) {
    TVeyNMPublishBlogToRec order;
    for (const int32_t id : articles) {
        TVeyArticleToPostRec article;
        article.ArticleId = id;
        // The title is made from the id alone: id 3 gives "Title 3", while the seeded row holds
        // 'a3', so the order's title and the stored one can be told apart.
        article.Title = QStringLiteral("Title %1").arg(id);
        order.Articles.append(article);
    }
    // One target serves the whole list, so articles {1, 2} make a single order of two articles.
    TKibPublishTargetInfoRec target;
    target.BlogId = blogId;
    target.ScheduleTime = at;
    order.Targets.append(target);
    order.IntervalMinutes = intervalMinutes;
    order.BrowseMode = browseMode;
    order.SignatureKind = signatureKind;
    module.UIPublishPost(order, false);
}

void SeedPublishStore(const QString& path) {
    // Parents go in first: the blog names account 3, and the articles name group 1.
    ExecuteOnOwnAttachment(path,
                           QStringLiteral("insert into JEB_VKD_BLOG_ACCOUNT (CVKDBA_ID, "
                                          "CVKDBA_NAME, CVKDBA_CVKDBH_ID) values (3, 'acc', 1)"));
    ExecuteOnOwnAttachment(path, QStringLiteral("insert into JEB_VKD_BLOG_LIST (CVKDBL_ID, "
                                                "CVKDBL_NAME, CVKDBL_URL, CVKDBL_LIST_ID, "
                                                "CVKDBL_CVKDBA_ID) values (30, 'Blog', "
                                                "'http://127.0.0.1/b', 'srv', 3)"));
    ExecuteOnOwnAttachment(path, QStringLiteral("insert into JEB_VKD_ARTICLE_GROUP (CVKDAG_ID, "
                                                "CVKDAG_NAME, CVKDAG_TYPE) values (1, 'g', 0)"));
    // arg() replaces all three %1 markers at once, so id 2 gives key 2, title 'a2' and GUID 'G2'.
    for (int id = 1; id <= 4; ++id)
        ExecuteOnOwnAttachment(
            path, QStringLiteral("insert into JEB_VKD_ARTICLE (CVKDAR_ID, CVKDAR_ARTICLE_DATE, "
                                 "CVKDAR_ARTICLE_TITLE, CVKDAR_ARTICLE_TYPE, CVKDAR_GUID, "
                                 "CVKDAR_CVKDAG_ID) values (%1, current_date, 'a%1', 0, 'G%1', 1)")
                      .arg(id));
}
