#pragma once

// TaoBao's community blog (host 8005): sign-in over HTTPS with the form
// token carried as the session, articles through the editor's multipart
// form with a code before every new one, lists and drafts from the pages.

#include "VeySiteRedirectPost.h"

class TVeyBlogTaoBaoClass : public TVeySiteRedirectPost {
public:
    TVeyBlogTaoBaoClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] static QString PasswordStrength(const QString& password);
    // The sign-in form's encoding: only letters, digits and * - . _ kept.
    [[nodiscard]] static QString EncodeFormValue(const QString& text);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 10;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    struct TArticleForm;
    bool AskVerifyCode(const QString& answer, QString& code);
    [[nodiscard]] static bool IsVerifyCodeWrong(const QString& answer);
    void SetBrowserHeaders(const QString& referer, const QString& contentType = QString());
    void CheckLogin();
    bool SendArticle(const QString& url, const QString& referer, const TArticleForm& form,
                     QString& answer);
    bool ReadList(const QString& url, uint8_t mode);
    [[nodiscard]] QString BlogIdOf(const QString& blogURL) const;
    [[nodiscard]] QString DetailLink(const QString& postId) const;
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);

    QString login_, blog_, captcha_, home_, icon_;
    QString policyValue_;
    QString formToken_;
    QString checkCodeSessionId_;
    bool inPostList_ = false;
    TVeyCBAGetUsersBlogsItemResultRec blogItem_;
};
