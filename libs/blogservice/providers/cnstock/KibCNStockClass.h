#pragma once

// The CNStock community blog (host 8009): a passport sign-in accepted by a
// redirect, the blog's ASP management pages on the user's own sub-domain, an
// AJAX save handler that asks a captcha for every published save, and the
// photo upload form.

#include "KibStockSite.h"

#include <utility>

class TKibCNStockClass : public TKibStockSite {
public:
    TKibCNStockClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named anywhere in the text: id and
    // name, "0" "请选择类别" when none.
    [[nodiscard]] static std::pair<QString, QString> FindChannel(const QString& text);
    [[nodiscard]] static QStringList GetChannelNames();
    // Characters above U+00FE as "%uXXXX", then the site's one and two
    // rounds of form encoding.
    [[nodiscard]] static QString EscapeWide(const QString& text);
    [[nodiscard]] static QString EscapeOnce(const QString& text);
    [[nodiscard]] static QString EscapeTwice(const QString& text);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 26;

protected:
    VEY_SITE_CODED_PAGE_STEPS;

private:
    bool RequestCode(QString& code);
    bool Save(const TVeyCBACustomHostInfoRec& host, const QString& blogId, const QString& postId,
              TVeyCBAPostInfoRec& post, uint8_t publishState, bool edit, TDateTime& date,
              TVeyCBAGetCategoriesItemResultArray& created, QString& answer);
    bool FindListedPost(const QString& title, QString& postId, QString& link);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);

    QString portal_, passport_, blog_, blogHost_;
    QString codeName_;
    QString scratchValue_;
};
