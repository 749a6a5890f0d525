#pragma once

// The QingWeiBo light blog (host 3029): the sign-in service over HTTPS, the
// site's AJAX endpoints and its edit pages; one blog per account, named by
// the account's uid.

#include "VeySiteParser.h"

class TKibQingWeiBoClass : public TVeySiteParser {
public:
    TKibQingWeiBoClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] static TDateTime ParseTimeInput(const QString& text);
    // A textarea's source as a browser shows it: character references decoded.
    [[nodiscard]] static QString TextAreaText(const QString& source);
    [[nodiscard]] const QString& BlogId() const { return blogIdText_; }

    static constexpr uint8_t Id = 39;
    // Lists are read no further than this many pages of each kind.
    static constexpr int32_t MostPages = 100;

protected:
    void GetVerifyCodeURL(QString& url) override;
    void DoHTTPProgress(int32_t& value) override;
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString&, const QString&, const QString&, QString&) override {}
    void DoHTMLRaw(const QString&) override {}

private:
    void SetFormHeaders(const QString& referer, const QString& origin, const QString& accept);
    bool PostLogin(const QString& body, QString& answer);
    bool PostAnswer(const QString& address, const QString& body, QString& answer);
    // 98 with the answer, or 99 with the site's "message"; a cancel keeps 4.
    void SiteFailure(const QString& answer);
    // One kind of list, page after page; false when a request failed.
    bool ReadList(bool drafts, int32_t wanted);
    [[nodiscard]] QString PostAddress(const QString& postId) const;
    [[nodiscard]] QString EditPage(const QString& postId) const;
    [[nodiscard]] QString DraftAddress(const QString& postId, TDateTime time) const;
    [[nodiscard]] bool IsPublished(const QString& link, const QString& blogId) const;

    QString qing_, sso_, ssoHttp_, api_, sinaBlog_, icon_, agent_, uploadKey_;
    QString privacyOptionValue_;
    TVeyCBAGetUsersBlogsResultRec usersBlogs_;
};
