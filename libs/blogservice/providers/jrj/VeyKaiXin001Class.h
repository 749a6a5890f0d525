#pragma once

// The KaiXin001 diary (host 3020): the log-in service with its captcha, the
// diary pages and forms (entries and drafts in one list), and the editor's
// picture handler.

#include "VeySiteParser.h"

class TKibKaiXin001Class : public TVeySiteParser {
public:
    TKibKaiXin001Class();

    void GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                       TVeyCBAGetUsersBlogsResultRec& result) override;
    void GetCategories(const TVeyCBACustomHostInfoRec& host,
                       const TVeyCBAGetCategoriesInfoRec& request,
                       TVeyCBAGetCategoriesResultRec& result) override;
    void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request,
                 TVeyCBAGetPostResultRec& result) override;
    void GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBAGetRecentPostsInfoRec& request,
                        TVeyCBAGetRecentPostsResultRec& result) override;
    void NewPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewPostInfoRec& request,
                 TVeyCBANewPostResultRec& result) override;
    void EditPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAEditPostInfoRec& request,
                  TVeyCBAEditPostResultRec& result) override;
    bool DeletePost(const TVeyCBACustomHostInfoRec& host,
                    const TVeyCBADeletePostInfoRec& request) override;
    void NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBANewMediaObjectInfoRec& request,
                        TVeyCBANewMediaObjectResultRec& result) override;

    bool Login(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] QString DefaultCategoryId();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 19;
    static constexpr uint8_t CodeNotLoggedIn = 109;

protected:
    void GetVerifyCodeURL(QString& url) override;
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override;

private:
    struct TDiaryForm;
    void SetCommonHeaders(const QString& referer, bool form);
    bool PostLogin(const QString& body, QString& answer);
    bool ReadMember(const QString& answer);
    void ReadCategories();
    bool ReadListPage(int32_t offset);
    [[nodiscard]] QString FormBody(const TDiaryForm& form) const;
    bool SubmitForm(const QString& referer, const QString& body, QString& answer);
    void ListTag(bool& wantText);
    void FormTag(bool& wantText);

    QString main_, security_, static_;
    QString captchaKey_;
    int32_t highestOffset_ = 0;
    bool pager_ = false;
    bool entryOpen_ = false;
    // What the next text fills: 1 a title, 2 a date, 3 an option.
    int32_t textFor_ = 0;
    bool dateNext_ = false;
    int32_t select_ = 0;
};
