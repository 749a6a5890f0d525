#pragma once

// The MSN Live spaces blog (hosts 12 and 10003): recent posts and single
// posts read from the public space pages, without logging in. Every other
// operation is left to the base (unsupported).

#include "VeySiteParser.h"

class TVeyMSNLiveClass : public TVeySiteParser {
public:
    TVeyMSNLiveClass();

    void GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBAGetRecentPostsInfoRec& request,
                        TVeyCBAGetRecentPostsResultRec& result) override;
    void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request,
                 TVeyCBAGetPostResultRec& result) override;

    // The date texts of the space pages (after their leading character);
    // now when unreadable.
    [[nodiscard]] TDateTime ParseLiveDate(const QString& text);
    [[nodiscard]] static bool IsAccessDenied(const QByteArray& page);

    static constexpr uint8_t Id = 6;
    static constexpr uint8_t CodeNotPublic = 104;

protected:
    // Public pages: nothing to sign in to.
    bool Login(const TVeyCBACustomHostInfoRec&) override { return true; }
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;

private:
    QString collector_;
    QString dateText_;
    bool morePages_ = false;
    // Set by the article container and kept, as the pages have one each.
    bool insideArticle_ = false;
    bool insideEntry_ = false;
};
