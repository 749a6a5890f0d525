#pragma once

// Sites that run the DedeCMS engine at an address the user gives (custom
// hosts of kind 2033): the provider works as the site's administrator does
// in a browser, through the pages and forms of the administration folder.

#include "VeySiteParser.h"

class TKibDEDECMSClass : public TVeySiteParser {
public:
    TKibDEDECMSClass();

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

    static constexpr uint8_t CodeServerAnswer = 98;
    static constexpr uint8_t EncodingUTF8 = 3;
    static constexpr uint8_t EncodingGBK = 4;

    // The site root and the administration folder of the host's address.
    void SplitSiteAddress(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] const QString& SiteRoot() const { return siteRoot_; }
    [[nodiscard]] const QString& AdminFolder() const { return adminFolder_; }
    [[nodiscard]] uint8_t PageEncoding() const { return pageEncoding_; }
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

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
    bool Login(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] QString DecodePage(const QByteArray& bytes) const;
    [[nodiscard]] QString Admin() const;
    void SetAdminHeaders(const QString& referer, const QString& contentType, bool noCache);
    void SetPageHeaders(const QString& referer);
    bool Fail(const QString& message);
    void ReportProgress(int32_t percent);
    void RecentTag(const QString& tag, const QString& attr, const QString& value);
    void EditFormTag(const QString& tag, const QString& attr, const QString& value, bool& wantText);

    QString siteRoot_;
    QString adminFolder_;
    uint8_t pageEncoding_ = EncodingUTF8;
    QString notPostValue_;
    QString categoriesBlogURL_;
    TVeyCBAGetRecentPostsResultRec recent_;
};
