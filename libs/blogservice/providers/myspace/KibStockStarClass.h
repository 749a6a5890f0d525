#pragma once

// The StockStar blog (host 8012): view-state forms in the system code page
// for sign-in and posts, the site's script methods (UTF-8 JSON) for lists,
// categories and deletes.

#include "VeySiteParser.h"

class TJebFormBody;

class TKibStockStarClass : public TVeySiteParser {
public:
    TKibStockStarClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] TDateTime ParseListTime(const QString& text);

    static constexpr uint8_t Id = 23;

protected:
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TForm;
    static TJebFormBody& AddEntry(TJebFormBody& body, const QString& viewState, const TForm& form);
    static TJebFormBody& AddSwitches(TJebFormBody& body, const TForm& form);
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, uint8_t publishState, bool edit, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TForm& form);
    bool PostRedirected(const QString& url, const QString& body, const QString& referer,
                        QString& answer);
    bool ScriptMethod(const QString& method, const QString& body, const QString& referer,
                      QString& answer, bool deletion = false);
    [[nodiscard]] QString ListBody(bool drafts, int32_t page) const;
    bool ReadList(bool drafts, int32_t wanted);
    int32_t ReadRecords(const QString& answer, bool drafts);

    QString member_, blog_, portal_;
    QString user_;
};
