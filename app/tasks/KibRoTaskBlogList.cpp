/*
 * Reaches the article module and the store on behalf of other units. The LookUp functions read
 * through a blog list controller that the caller holds between taking it and giving it back. The
 * account and blog readers send a message to the module's window and wait until its handler has
 * filled a record on their own stack. Post titles and proxy settings come straight from the store
 * through LannixRoot(), and those functions return early without one.
 */
#include "KibRoTaskBlogList.h"

#include "KibDataArticle.h"
#include "KibDataMyArticle.h"
#include "KibDataTavrickDB.h"
#include "KibRoTaskMessages.h"
#include "LannixArticleIntf.h"
#include "LannixBlogAccountIntf.h"
#include "LannixBlogPostIntf.h"
#include "LannixIntf.h"
#include "LannixProxyServerIntf.h"

TVeyBlogListDataController* TakeBlogListController() {
    return dmMyArticle() ? dmMyArticle()->CreateBlogListController() : nullptr;
}

// dmMyArticle() is asked again because the module may have gone since the controller was taken. A
// null controller is accepted, so the result of TakeBlogListController can be handed back
// unchecked.
void GiveBlogListControllerBack(TVeyBlogListDataController* controller) {
    if (controller && dmMyArticle())
        dmMyArticle()->RemoveBlogListController(controller);
}

void LookUpBlogAccount(TVeyBlogListDataController& controller, int32_t accountId, void* info) {
    (void)controller.GetAccountInfo(accountId, *static_cast<TJovBlogAccountInfoRec*>(info));
}

void LookUpBlogRec(TVeyBlogListDataController& controller, int32_t blogId, void* record) {
    TVeySelectedBlogListInfoRec rec;
    controller.GetBlogRec(blogId, rec);
    *static_cast<TVeySelectedBlogListInfoRec*>(record) = rec;
}

int32_t LookUpBlogHostId(TVeyBlogListDataController& controller, int32_t blogId) {
    TVeySelectedBlogListInfoRec rec;
    controller.GetBlogRec(blogId, rec);
    return rec.HostId;
}

void LookUpNodeName(TVeyBlogListDataController& controller, int32_t id, QString& name) {
    controller.GetNodeNameById(id, name);
}

void RemoveDeletedArticle(int32_t articleId) {
    if (dmArticle())
        dmArticle()->RemoveArticle(articleId);
}

// A post's title through the store's own connection, safe on a library
// thread; empty when the post or its article is not there.
QString ReadPostTitle(const QString& postKey) {
    if (postKey.isEmpty() || !LannixRoot())
        return {};
    IPtr<ILannixBlogPost> posts;
    LannixRoot()->GetBlogPost(posts.put());
    IPtr<ILannixArticle> articles;
    LannixRoot()->GetArticle(articles.put());
    if (!posts || !articles)
        return {};
    TVeyImportPostInfoRec post;
    posts->GetImportPostInfoByText(postKey, post);
    // An ArticleId still at 0 means the key led to no stored post, so no article is loaded.
    if (post.ArticleId == 0)
        return {};
    TJovArticleInfoRec article;
    TJovExecResultRec result;
    articles->LoadArticle(post.ArticleId, article, result);
    return article.Title;
}

TKibAlertAccount ReadAlertAccount(HWND module, int32_t accountId) {
    TJovBlogAccountInfoRec account;
    (void)SendMessage(module, WM_KIB_GET_BLOG_ACCOUNT_INFO, static_cast<WPARAM>(accountId),
                      reinterpret_cast<LPARAM>(&account));
    return {account.AlertIconIndex, account.Name};
}

TKibAlertAccount ReadBlogNameAndLink(HWND module, int32_t blogId, QString& link) {
    TVeySelectedBlogListInfoRec blog;
    (void)SendMessage(module, WM_KIB_GET_BLOG_LIST_INFO, static_cast<WPARAM>(blogId),
                      reinterpret_cast<LPARAM>(&blog));
    link = blog.Permalink;
    // A blog brings no alert icon of its own here: the index is fixed at -1 and just the name is
    // filled.
    return {-1, blog.Name};
}

// mode and proxy are written only by the store's getters, so the caller must initialise both: kind
// 4, or a missing store, returns with them as they came in.
void ReadProxySettings(uint8_t kind, uint8_t& mode, TVeyProxyInfoRec& proxy) {
    if (!LannixRoot() || kind < 1 || kind > 3)
        return;
    IPtr<IVeyDBTaskProxyServer> proxies;
    LannixRoot()->GetProxyServer(proxies.put());
    if (!proxies)
        return;
    TJovExecResultRec result;
    if (kind == 1)
        proxies->GetHTTPProxy(mode, proxy, result);
    else if (kind == 2)
        proxies->GetHTTPSProxy(mode, proxy, result);
    else
        proxies->GetFTPProxy(mode, proxy, result);
}
