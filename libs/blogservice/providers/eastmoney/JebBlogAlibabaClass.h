#pragma once

// The Alibaba business blog (host 8003): the TLS sign-in with its code, the
// blog's article and chapter forms, drafts and the picture album.

#include "KibEastMoneySite.h"

#include <QStringList>

class TJebBlogAlibabaClass : public TKibEastMoneySite {
public:
    TJebBlogAlibabaClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override { return Login(host, false); }
    bool Login(const TVeyCBACustomHostInfoRec& host, bool forBlogList);
    // The channel of a post's tags; the tags come back as the site takes them.
    static void PickChannel(QString& tags, QString& code, QString& name);
    [[nodiscard]] static QStringList ChannelNames();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 12;

protected:
    void GetVerifyCodeURL(QString& url) override { url = captchaURL_; }
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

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
    bool inArea_ = false, inEntry_ = false, inPager_ = false, inCategorySelect_ = false;
    int32_t textFor_ = 0;
};
