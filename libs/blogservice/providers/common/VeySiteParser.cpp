#include "VeySiteParser.h"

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

void TVeySiteParser::SiteFailure(const QString& message) {
    SetFailure(CodeSiteFailure, QStringLiteral("EJebServerError"), message);
}

void TVeySiteParser::StartPost(const QString& postId) {
    ClearValues();
    post_ = TVeyCBAGetPostResultRec{};
    post_.Post.PostId = postId;
}

bool TVeySiteParser::TrimPosts(int32_t wanted) {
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
