/*
 * Carries out the steps that site parsers share: fetching a page, running its text through the
 * HTML parser in a chosen mode, and searching, cutting or checking the posts and categories
 * gathered that way. Mode, state and last tag are set before each parse, so nothing of them leaks
 * in from an earlier page, while the gathered lists stay until something clears them.
 */
#include "VeySiteParser.h"

#include "VeySitePages.h"

bool TVeySiteParser::ParsePage(const QString& url, uint8_t mode) {
    QByteArray bytes;
    if (!HttpGetText(url, bytes))
        return false;
    ParsePageText(RawToText(bytes), mode);
    return true;
}

void TVeySiteParser::ParsePageText(const QString& text, uint8_t mode) {
    parseMode_ = mode;
    parseState_ = 0;
    tag_ = TVeySiteTag{};
    ParseHTMLText(text);
}

void TVeySiteParser::PostFormsAsOldBrowser() {
    Caller().SetContentType(vey_site_pages::kFormType);
    Caller().SetUserAgent(vey_site_pages::kOldBrowserUserAgent);
}

void TVeySiteParser::SiteFailure(const QString& message) {
    SetFailure(CodeSiteFailure, QStringLiteral("EJebServerError"), message);
}

void TVeySiteParser::StartPost(const QString& postId) {
    ClearValues();
    post_ = TVeyCBAGetPostResultRec{};
    post_.Post.PostId = postId;
}

bool TVeySiteParser::GoneFromList(const QString& postId) {
    for (const TVeyCBAPostInfoRec& post : posts_)
        if (post.PostId == postId) {
            SiteFailure(
                QStringLiteral("The post %1 is still listed after its deletion.").arg(postId));
            return false;
        }
    // An empty list also gets here, so the answer rests on whether an earlier step, such as
    // reading the list, has failed.
    return Succeeded();
}

bool TVeySiteParser::TrimPosts(int32_t wanted) {
    // With 3 posts and 5 wanted the list stays whole; with 7 it is cut to the first 5.
    if (posts_.size() < wanted)
        return false;
    posts_ = posts_.mid(0, wanted);
    return true;
}

bool TVeySiteParser::FindPostTitled(const QString& title, QString& postId, QString& link) const {
    for (const TVeyCBAPostInfoRec& post : posts_) {
        if (post.Title == title) {
            postId = post.PostId;
            link = post.Link;
            return true;
        }
    }
    return false;
}

void TVeySiteParser::PublishedWithoutId(const QString& title) {
    SetStatusNow(TVeyExecutionStatusRec{
        true, 0, QString(),
        QStringLiteral("The post was published, but its id is unknown: no listed post is "
                       "titled \"%1\".")
            .arg(title)});
}

void TVeySiteParser::SetFormHeaders(const QString& referer) {
    vey_site_pages::SetBrowserHeaders(Caller(), referer, true);
}

bool TVeySiteParser::TakeCategoryNamed(const QString& name,
                                       TVeyCBAGetCategoriesItemResultArray& items) const {
    // Searched from the end, so of two categories with one name the later read wins.
    for (qsizetype i = categories_.Categories.size() - 1; i >= 0; --i)
        if (categories_.Categories[i].Name == name) {
            items = {categories_.Categories[i]};
            return true;
        }
    return false;
}
