#include "KibRoTaskBlogList.h"

#include "KibDataArticle.h"
#include "KibDataMyArticle.h"
#include "LannixBlogAccountIntf.h"

TVeyBlogListDataController* TakeBlogListController() {
    return dmMyArticle() ? dmMyArticle()->CreateBlogListController() : nullptr;
}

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

void LookUpNodeName(TVeyBlogListDataController& controller, int32_t id, QString& name) {
    controller.GetNodeNameById(id, name);
}

void RemoveDeletedArticle(int32_t articleId) {
    if (dmArticle())
        dmArticle()->RemoveArticle(articleId);
}
