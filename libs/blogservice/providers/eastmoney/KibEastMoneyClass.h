#pragma once

// The EastMoney finance blog (host 8002): the passport log-in, the user's
// blog pages and the ASP.NET control pages; every post asks a code.

#include "VeySiteParser.h"

class TKibEastMoneyClass : public TVeySiteParser {
public:
    TKibEastMoneyClass();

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
    bool AskVerifyCode(QString& code);
    bool IsWrongCodeAnswer(const QString& answer);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

    static constexpr uint8_t Id = 15;

protected:
    void GetVerifyCodeURL(QString& url) override;
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override;

private:
    void SetLoginHeaders();
    bool PostRedirected(const QString& url, const QString& body, QByteArray& answer);
    [[nodiscard]] uint8_t LastCode() const;
    void ListTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                 bool& wantText);
    void EditPageTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText);

    QString passport_, blog_, control_, codeHost_;
    QString loginImage_;
    // The attributes of the tag being read.
    QString tagName_, tagNameAttr_, tagId_, tagValue_;
    bool tagChecked_ = false, tagSelected_ = false;
    bool inList_ = false, afterItem_ = false, inPager_ = false, countingPages_ = false;
    bool inTypeSelect_ = false;
    int32_t textFor_ = 0;
};
