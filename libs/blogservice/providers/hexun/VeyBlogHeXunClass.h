#pragma once

// The HeXun blog (host 3015): every operation through the site's forms, a
// captcha round on the post form when it shows one.

#include "VeySiteParser.h"

class TVeyBlogHeXunClass : public TVeySiteParser {
public:
    TVeyBlogHeXunClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The tags the site suggests for an encoded title and body; empty when none.
    [[nodiscard]] QString SuggestTags(const QString& title, const QString& body);
    [[nodiscard]] TDateTime ReadPostDate(const QString& postId);
    // A category name as the category handler reads it: "%uXXXX" above
    // code 254, "%XX" for every other character but letters, digits and "-._".
    [[nodiscard]] static QString CategoryNameText(const QString& name);

    static constexpr uint8_t Id = 7;
    static constexpr uint8_t CodeNotLoggedIn = 109;
    static constexpr uint8_t CodeTooLarge = 104;
    static constexpr uint8_t CodeBmp = 145;
    static constexpr int64_t MaxPictureBytes = 5242880;

protected:
    void GetVerifyCodeURL(QString& url) override { url = captchaURL_; }
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    [[nodiscard]] QString BlogAddress(const QString& name) const;
    [[nodiscard]] bool AskCaptcha(const QString& answer, QString& code);
    [[nodiscard]] static bool IsCaptchaWrong(const QString& answer);
    void EncodePost(TVeyCBAPostInfoRec& post);
    void CategoryAndTags(TVeyCBAPostInfoRec& post, const QString& title, const QString& body);
    void SetPostHeaders(const QString& referer);
    void PostListTag(const QString& tagName, const QString& attrName, const QString& attrValue);
    void EditFormTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText);
    void ReadDate();

    QString login_, home_, postHost_, photo_, blogDomain_;
    QString collector_;
    bool captchaNeeded_ = false;
    QString captchaURL_;
    QString formPostId_;
    QString blogSession_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    QString hideValue_;
    QString tagAnswer_;
    int32_t pagerMax_ = 0;
    // The attribute of the current tag that the next one completes.
    int32_t pending_ = 0;
    bool optionSelected_ = false;
    // Which field the next text fills.
    int32_t textFor_ = 0;
};
