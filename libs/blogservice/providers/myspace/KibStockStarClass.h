#pragma once

// The StockStar blog (host 8012): view-state forms in the system code page
// for sign-in and posts, the site's script methods (UTF-8 JSON) for lists,
// categories and deletes.

#include "VeySiteParser.h"

class TKibStockStarClass : public TVeySiteParser {
public:
    TKibStockStarClass();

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
    [[nodiscard]] TDateTime ParseListTime(const QString& text);

    static constexpr uint8_t Id = 23;

protected:
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override;

private:
    struct TForm;
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, uint8_t publishState, bool edit, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TForm& form);
    bool PostRedirected(const QString& url, const QString& body, const QString& referer,
                        QString& answer);
    bool ScriptMethod(const QString& method, const QString& body, const QString& referer,
                      QString& answer, bool deletion = false);
    [[nodiscard]] QString ListBody(bool drafts, int32_t page) const;
    bool ReadList(bool drafts, int32_t wanted);
    int32_t ReadRecords(const QString& answer, bool drafts);
    void SetFormHeaders(const QString& referer);

    QString member_, blog_, portal_;
    QString user_;
};
