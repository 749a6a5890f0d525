#pragma once

// The EastMoney finance blog (host 8002): the passport log-in, the user's
// blog pages and the ASP.NET control pages; every post asks a code.

#include "KibEastMoneySite.h"

class TKibEastMoneyClass : public TKibEastMoneySite {
public:
    TKibEastMoneyClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    bool AskVerifyCode(QString& code);
    bool IsWrongCodeAnswer(const QString& answer);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

    static constexpr uint8_t Id = 15;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    void SetLoginHeaders();
    bool PostRedirected(const QString& url, const QString& body, QByteArray& answer);
    void ListTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                 bool& wantText);
    void EditPageTag(const QString& tagName, const QString& attrName, const QString& attrValue,
                     bool& wantText);

    QString passport_, blog_, control_, codeHost_;
    QString loginImage_;
    // The attributes of the tag being read.
    bool inList_ = false, afterItem_ = false, inPager_ = false, countingPages_ = false;
    bool inTypeSelect_ = false;
    int32_t textFor_ = 0;
};
