#pragma once

// The CSDN blog (host 78): its recent posts and single posts read from the
// public blog pages, without logging in. Every other operation is left to
// the base (unsupported).

#include "VeyCommonParser.h"

class TVeyCSDNBlogClass : public TVeyCommonParser {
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
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    void DoHTMLRaw(const QString& raw) override;

private:
    QString root_;
    TVeyCBAPostInfoArray posts_;
    TVeyCBAGetPostResultRec post_;
    QString collector_;
    QString dateText_;
    bool insideArticle_ = false;
    bool firstImagePending_ = false;
};
