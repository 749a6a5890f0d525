#pragma once

// Bokee's personal (host 8006) and company (8007) blogs behind one account:
// sign-in with a code, a human check the site may put before an editing
// page, forms, and the site's remote calls for deletes and categories.

#include "VeySiteRedirectPost.h"

class TJebFormBody;

class TKibBokeeClass : public TVeySiteRedirectPost {
public:
    TKibBokeeClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    bool CheckCompanyBlog(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 21;
    static constexpr int32_t PersonalHost = 8006, CompanyHost = 8007;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    struct TEncodedPost;
    bool AskVerifyCode(QString& code);
    bool PassHumanCheck(const QString& address, QByteArray& page);
    bool OpenEditingPage(const QString& address, QByteArray& page);
    void SetFormHeaders(const QString& referer, const QString& contentType = QString());
    bool PostForm(const QString& path, const QString& body, QByteArray& answer);
    bool ReadList(bool company, int32_t page);
    [[nodiscard]] QString CommentableOf(const TVeyCBAPostInfoRec& post) const;
    [[nodiscard]] QString DwrId();
    // A call through the site's script bridge, its parameters typed as written.
    [[nodiscard]] QString DwrCall(const char* script, const char* method,
                                  const QStringList& params);
    // The company blog's entry form, alike for a new post and a changed one.
    [[nodiscard]] TJebFormBody CompanyEntry(const QString& user, const QString& postId,
                                            const char* action, const TEncodedPost& e,
                                            const QString& typeId,
                                            const TVeyCBAPostInfoRec& post) const;
    void BlogsTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void CategoriesTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText,
                 bool& wantTextAlways);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void ListText(const QString& text);

    QString root_;
    QString optionValue_;
    int32_t loginCodeCount_ = -1;
    bool companyBlog_ = false;
    int32_t totalCount_ = 0;
    uint8_t select_ = 0;
    TVeyCBAGetUsersBlogsItemResultRec items_[2];
};
