#pragma once

// The RenRen blog (host 3019): the AJAX log-in with its code check, the
// member's blog pages, drafts, and codes for changing a published post.

#include "JebFormBody.h"
#include "KibEastMoneySite.h"

#include <QStringList>

#include <optional>
#include <vector>

class TKibRenRenClass : public TKibEastMoneySite {
public:
    TKibRenRenClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    bool AskCode(QString& code);
    bool CheckCodeAnswer(const QString& answer);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 16;
    static constexpr uint8_t CodeNoDraftOfPost = 104;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    void SetCommonHeaders(const QString& accept, const QString& referer);
    bool ReadMember(const QString& lastAnswer);
    // The sign-in form; code is the typed code, when one goes.
    [[nodiscard]] QString LoginForm(const TVeyCBACustomHostInfoRec& host, bool withPassword,
                                    const std::optional<QString>& code) const;
    [[nodiscard]] bool IsPublished(const QString& link) const;
    void ReadCategories(TVeyCBAGetCategoriesResultRec& result);
    bool ReadDrafts();
    void ListTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                 bool& wantText, bool& wantTextAlways);
    void EditFormTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText);

    QString main_, guide_, blog_, captcha_, upload_, static_, domain_;
    QString token_, codePostId_, codeFormId_;
    // The edit page's blacklist inputs, one a tag (none until it has an attribute).
    std::vector<std::optional<TJebFormPair>> blacklist_, blacklistPairs_;
    bool inEntry_ = false, inPager_ = false, inCategorySelect_ = false, inBlacklist_ = false;
    int32_t total_ = 0;
    int32_t textFor_ = 0;
};
