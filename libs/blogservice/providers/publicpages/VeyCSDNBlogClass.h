#pragma once

// The CSDN blog (host 78): its recent posts and single posts read from the
// public blog pages, without logging in. Every other operation is left to
// the base (unsupported).

#include "VeySiteParser.h"

class TVeyCSDNBlogClass : public TVeySiteParser {
public:
    TVeyCSDNBlogClass();

    void GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBAGetRecentPostsInfoRec& request,
                        TVeyCBAGetRecentPostsResultRec& result) override;
    void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request,
                 TVeyCBAGetPostResultRec& result) override;

    // "yyyy-mm-dd hh:nn:ss" as the pages write it; now when unreadable.
    [[nodiscard]] TDateTime ParseCSDNDate(const QString& text);
    // The part of a post address after "archive/yyyy/mm/dd/" up to ".aspx".
    [[nodiscard]] static QString PostIdOf(const QString& link);

    static constexpr uint8_t Id = 5;

protected:
    // Public pages: nothing to sign in to.
    bool Login(const TVeyCBACustomHostInfoRec&) override { return true; }
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;

private:
    QString root_;
    QString collector_;
    QString dateText_;
    bool insideArticle_ = false;
    bool firstImagePending_ = false;
};
