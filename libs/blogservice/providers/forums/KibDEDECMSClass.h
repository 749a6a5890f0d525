#pragma once

// Sites that run the DedeCMS engine at an address the user gives (custom
// hosts of kind 2033): the provider works as the site's administrator does
// in a browser, through the pages and forms of the administration folder.

#include "VeySiteParser.h"

class TKibDEDECMSClass : public TVeySiteParser {
public:
    TKibDEDECMSClass();

    VEY_SITE_OPERATIONS;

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
    VEY_SITE_PAGE_EVENTS;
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
