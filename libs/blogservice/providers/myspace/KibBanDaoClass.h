#pragma once

// The BanDao blog (host 3027): ASP.NET forms with AJAX panels, every post
// filed under one of the site's 21 channels besides the user's category.

#include "VeySiteParser.h"

#include <utility>

class TKibBanDaoClass : public TVeySiteParser {
public:
    TKibBanDaoClass();

    void GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                       TVeyCBAGetUsersBlogsResultRec& result) override;
    void GetCategories(const TVeyCBACustomHostInfoRec& host,
                       const TVeyCBAGetCategoriesInfoRec& request,
                       TVeyCBAGetCategoriesResultRec& result) override;
    void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request,
                 TVeyCBAGetPostResultRec& result) override;
    void GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBAGetRecentPostsInfoRec& request,
                        TVeyCBAGetRecentPostsResultRec& result) override;
    void NewPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewPostInfoRec& request,
                 TVeyCBANewPostResultRec& result) override;
    void EditPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAEditPostInfoRec& request,
                  TVeyCBAEditPostResultRec& result) override;
    bool DeletePost(const TVeyCBACustomHostInfoRec& host,
                    const TVeyCBADeletePostInfoRec& request) override;
    void NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBANewMediaObjectInfoRec& request,
                        TVeyCBANewMediaObjectResultRec& result) override;

    bool Login(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);
    // The first channel of the table named anywhere in the tags: id and
    // name, "0" "我的日志" when none.
    [[nodiscard]] static std::pair<QString, QString> FindChannel(const QString& tags);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameById(const QString& id);
    // The four tag fields of the post form.
    [[nodiscard]] static QString TagFields(const QString& tags);

    static constexpr uint8_t Id = 35;

protected:
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override;

private:
    struct TSent {
        QString Answer;
        QString TypedTitle;
        QString PostId, Link;
    };
    bool SendPost(const TVeyCBACustomHostInfoRec& host, const QString& postId,
                  TVeyCBAPostInfoRec post, uint8_t publishState, TDateTime& date,
                  TVeyCBAGetCategoriesItemResultArray& created, TSent& sent);
    void SetFormHeaders(const QString& referer);
    void ParsePage(const QString& page, uint8_t mode);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);

    QString blog_;
    QString mediaText_;
    TVeyCBAGetUsersBlogsItemResultRec blogItem_;
};
