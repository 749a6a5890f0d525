#pragma once

// The KaiXin001 diary (host 3020): the log-in service with its captcha, the
// diary pages and forms (entries and drafts in one list), and the editor's
// picture handler.

#include "VeyJRJSite.h"

class TKibKaiXin001Class : public TVeyJRJSite {
public:
    TKibKaiXin001Class();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] QString DefaultCategoryId();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 19;
    static constexpr uint8_t CodeNotLoggedIn = 109;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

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
