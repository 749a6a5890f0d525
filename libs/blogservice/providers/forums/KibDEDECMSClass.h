#pragma once

// Sites that run the DedeCMS engine at an address the user gives (custom
// hosts of kind 2033): the provider works as the site's administrator does
// in a browser, through the pages and forms of the administration folder.

#include "KibForumSite.h"

class TKibDEDECMSClass : public TKibForumSite {
public:
    TKibDEDECMSClass();

    VEY_SITE_OPERATIONS;

    // The site root and the administration folder of the host's address.
    void SplitSiteAddress(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] const QString& SiteRoot() const { return siteRoot_; }
    [[nodiscard]] const QString& AdminFolder() const { return adminFolder_; }
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] QString Admin() const;
    void SetAdminHeaders(const QString& referer, const QString& contentType, bool noCache);
    void SetPageHeaders(const QString& referer);
    void RecentTag(const QString& tag, const QString& attr, const QString& value);
    void EditFormTag(const QString& tag, const QString& attr, const QString& value, bool& wantText);

    QString siteRoot_;
    QString adminFolder_;
    QString notPostValue_;
    QString categoriesBlogURL_;
};
