#pragma once

// The CCStock community blog (host 8011): a passport sign-in checked on the
// blog's panel, the administration forms and their AJAX handlers, and lists
// of published posts and drafts read from the blog's pages.

#include "KibStockSite.h"

class TJebFormBody;

#include <utility>

class TKibCCStockClass : public TKibStockSite {
public:
    TKibCCStockClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named anywhere in the tags: id and
    // name, "13" "财经金融" when none.
    [[nodiscard]] static std::pair<QString, QString> TakeChannelFromTags(const QString& tags);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameOf(const QString& id);
    // "(2011-03-05 09:30)" as the lists write it; now when unreadable.
    [[nodiscard]] TDateTime ParseListTime(const QString& text);

    static constexpr uint8_t Id = 29;

protected:
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TPostForm;
    [[nodiscard]] static TJebFormBody PostBody(const TPostForm& form);
    void SetFormHeaders(const QString& referer);
    void SetAjaxHeaders(const QString& referer);
    bool ParsePage(const QString& url, uint8_t mode);
    void PrepareForm(TVeyCBAPostInfoRec& post, uint8_t publishState,
                     TVeyCBAGetCategoriesItemResultArray& created, TPostForm& form);
    bool TakePostId(const QString& answer, uint8_t publishState, QString& postId,
                    QString& link) const;
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);
    [[nodiscard]] QString Address(const QString& path) const;

    QString passport_, blog_;
    QString scratchValue_;
};
