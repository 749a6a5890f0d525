#pragma once

// The CNTV blog (host 3026): the passport's sign-in chain, the control
// panel's multipart forms, a site channel carried in the tags.

#include "VeySiteParser.h"

#include <utility>

class TJebMultiPartFormDataStream;

class TKibBlogCNTVClass : public TVeySiteParser {
public:
    TKibBlogCNTVClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named anywhere in the tags: id and name,
    // "167" "娱乐" when none.
    [[nodiscard]] static std::pair<QString, QString> TakeChannelFromTags(const QString& tags);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameOf(const QString& id);
    [[nodiscard]] TDateTime ParseListTime(const QString& text);

    static constexpr uint8_t Id = 30;

protected:
    void GetVerifyCodeURL(QString& url) override { url = captchaURL_; }
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString&) override {}
    VEY_SITE_ADDS_CATEGORIES;

private:
    enum class TFormKind { New, Edit, Media };
    struct TPostForm;
    bool SignIn(const TVeyCBACustomHostInfoRec& host, QString& finalText);
    bool FinishSignIn(const QString& check, const QString& checkAddress, bool withCaptcha,
                      QString& finalText);
    void SetFormHeaders(const QString& referer);
    void SetPlainHeaders();
    bool GetText(const QString& address, QString& text, bool utf8);
    bool PostForm(const QString& address, const QString& referer, const QString& body,
                  QString& answer, bool utf8);
    void Parse(const QString& text, uint8_t mode);
    bool ReadFormPage(const QString& address, QString& hash, QString& page);
    void BuildForm(TFormKind kind, const TPostForm& form, TJebMultiPartFormDataStream& body);
    bool SendForm(const QString& target, const QString& referer, TFormKind kind,
                  const TPostForm& form, QString& answer);
    bool ReadListPage(const QString& path, int32_t page, uint8_t mode, bool& exists);
    bool FindPrivatePost(const QString& title, QString& postId, QString& link);
    void ListTag(bool& wantText);
    void EditTag(bool& wantText);
    [[nodiscard]] QString AddPage() const;
    [[nodiscard]] QString EditPage(const QString& postId) const;

    QString passport_, blog_, member_;
    QString captchaURL_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
};
