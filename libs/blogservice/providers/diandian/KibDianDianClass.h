#pragma once

// The DianDian light blog (host 3028): the site's own pages and AJAX form
// posts; several blogs per account, each on a host under the site's domain.

#include "VeySiteForm.h"
#include "VeySiteParser.h"

class TKibDianDianClass : public TVeySiteParser {
public:
    TKibDianDianClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] static QString GetFormKey(const QByteArray& page);
    // The eight sync fields of a post form; sets the blog's short name.
    [[nodiscard]] TVeyFormPairs ReadSyncOptions(const QString& page);
    [[nodiscard]] QString ExtractBlogUrlName(const QString& address) const;
    [[nodiscard]] TDateTime ParseFeedDate(const QString& text);
    [[nodiscard]] static QString RewriteImages(const QString& content);

    static constexpr uint8_t Id = 38;

protected:
    void DoHTTPProgress(int32_t& value) override;
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString&, const QString&, const QString&, QString&) override {}
    void DoHTMLRaw(const QString&) override {}

private:
    struct TPostForm;
    // The site's form-post headers; the upload itself goes without the
    // X-Requested-With line.
    void SetAjaxHeaders(const QString& referer, const QString& accept = QString(),
                        const QString& contentType = QString(), bool requested = true);
    bool GetText(const QString& address, QString& text);
    bool PostForm(const QString& address, const QString& body, QString& answer);
    void SiteFailure(const QString& answer);
    [[nodiscard]] QString FormBody(const TPostForm& form) const;
    void FeedLink(const QString& block, QString& link, TDateTime& date);

    QString main_, domain_, static_;
    QString blogUrlName_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
};
