#pragma once

// The 10JQKA stock community blog (host 8010): a passport sign-in accepted by
// a redirect, the blog's management pages, a post handler on its own host,
// an AJAX category handler and the picture upload page.

#include "KibStockSite.h"

#include <utility>

class TKib10JQKAClass : public TKibStockSite {
public:
    TKib10JQKAClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named anywhere in the text (the id is
    // the name); "杂谈" when none.
    [[nodiscard]] static QString FindChannel(const QString& text);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameOf(const QString& id);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 28;

protected:
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    bool Save(const TVeyCBACustomHostInfoRec& host, const QString& postId, TVeyCBAPostInfoRec& post,
              uint8_t publishState, TVeyCBAGetCategoriesItemResultArray& created, QString& answer);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText, bool& wantRaw);

    QString passport_, blog_, postHost_, portal_, blogHost_;
    QString rawContent_;
    QString scratchValue_;
};
