#pragma once

// The Alibaba business blog (host 8003): the TLS sign-in with its code, the
// blog's article and chapter forms, drafts and the picture album.

#include "VeySiteParser.h"

#include <QStringList>

class TJebBlogAlibabaClass : public TVeySiteParser {
public:
    TJebBlogAlibabaClass();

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

    bool Login(const TVeyCBACustomHostInfoRec& host, bool forBlogList = false);
    // The channel of a post's tags; the tags come back as the site takes them.
    static void PickChannel(QString& tags, QString& code, QString& name);
    [[nodiscard]] static QStringList ChannelNames();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 12;

protected:
    void GetVerifyCodeURL(QString& url) override { url = captchaURL_; }
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override;

private:
    bool SubmitLogin(const QString& page, const QString& formSubmit, const QString& need,
                     const QString& code, const TVeyCBACustomHostInfoRec& host, QString& answer);
    void SetFormHeaders(const QString& referer, bool withTypeAndCache = true);
    [[nodiscard]] QString FormToken(const QString& address);
    void ReadCategories(TVeyCBAGetCategoriesResultRec& result);
    void EditFormTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText);
    void ListTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                 bool& wantText);

    QString login_, workbench_, blog_, picture_, blogDomain_;
    QString blogName_, captchaURL_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    QString tagName_, tagValue_;
    bool tagSelected_ = false;
    bool inArea_ = false, inEntry_ = false, inPager_ = false, inCategorySelect_ = false;
    int32_t textFor_ = 0;
};
