/*
 * Carries the editor window's account check, account set-up and publishing request to the article
 * data module and to a publishing service. A null service is replaced by KibNoPublishing(), so a
 * call still has an object to go to.
 */
#include "KibEditorPublishHandOver.h"

#include "KibDataMyArticle.h"
#include "KibPublishRecords.h"
#include "KibRichTextEditor.h"

bool EditorHasWebDiaryAccount() {
    TdmMyArticle* articles = dmMyArticle();
    return articles && articles->HasWebDiaryAccount();
}

bool EditorOfferWebDiaryAccount(const IKibPublishing* publishing, QWidget* owner) {
    return AskSetUpWebDiaryAccount(publishing ? *publishing : KibNoPublishing(), owner);
}

bool EditorPublishThroughController(const IKibPublishing* publishing, QWidget* owner,
                                    const TKibEditorPublishRequest& request) {
    TKibPublishBlogListInfoArray blogs;
    TKibPublishTargetInfoArray targets;
    // NoDateTime leaves the target without a date of its own.
    for (int32_t id : request.TargetBlogs)
        targets.append({id, NoDateTime});
    // Rich text is type 0 or 50; every other type is HTML.
    const bool html = request.ArticleType != 0 && request.ArticleType != 50;
    const IKibPublishing& to = publishing ? *publishing : KibNoPublishing();
    return to.PublishArticle(owner, request.ArticleId, request.AnyBlog ? 1 : 0, blogs, targets,
                             request.Publish, html, request.Title);
}
