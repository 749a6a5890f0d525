#pragma once

// The IFeng blog (host 3018): the log-in form, the control-panel pages, the
// post form with its token and captcha, and the picture handler.

#include "VeySiteParser.h"

class TVeyBlogIFengClass : public TVeySiteParser {
public:
    TVeyBlogIFengClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // Fetches a page; a failure when the site shows its message page.
    bool CheckResultPage(const QString& address);
    // "year-month-day hour:minute:second"; now when unreadable.
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

    static constexpr uint8_t Id = 9;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    struct TPostForm;
    [[nodiscard]] bool AskVerifyCode(const QString& page, QString& code);
    bool SubmitPost(const TPostForm& form, QString& postId, QString& link);
    void ReadCategories();
    void SetBrowserHeaders(const QString& referer);
    bool IsMessagePage(const QString& page);
    void PostListTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText, bool& wantTextAlways);

    QString site_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    QString wantedTitle_;
    QString foundId_, foundLink_, candidateId_, candidateLink_;
    bool found_ = false;
    int32_t pageCountSeen_ = 0;
    bool skipRow_ = false;
    bool collecting_ = false;
    bool pager_ = false;
    bool tagSelected_ = false;
    bool hasSelected_ = false;
    QString tagValue_, selectedValue_, selectedText_;
    int32_t row_ = 0;
    int32_t textFor_ = 0;
};
