#pragma once

// The blog of a HiMop account (host 3022): forms accepted by a redirect,
// eight channels taken from the tags, drafts found again on their page
// after the site has had a moment to list them.

#include "VeySiteRedirectPost.h"

#include <utility>

class TKibHiMopClass : public TVeySiteRedirectPost {
public:
    TKibHiMopClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named in the tags, taken out of them;
    // two empty texts when none is.
    [[nodiscard]] static std::pair<QString, QString> FindChannel(QString& tags);
    [[nodiscard]] static QStringList ChannelNames();
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 22;

protected:
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    void SetFormHeaders(const QString& referer, const QString& contentType = QString());
    void TakeBlog(const QString& page);
    bool ReadList(const QString& path, uint8_t mode);
    [[nodiscard]] bool IsPublished(const QString& link, const QString& blogId) const;
    [[nodiscard]] QString EntryLink(const QString& blogId, const QString& postId) const;
    [[nodiscard]] static QString IdIn(const QString& address);
    [[nodiscard]] static QString RefusalOf(const QString& answer);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText,
                 bool& wantTextAlways, bool& wantRaw);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);

    QString hi_, login_, home_, blog_, upload_, icon_;
    QString postIdText_;
    QString optionValue_;
    int32_t totalCount_ = 0;
    bool countRead_ = false;
    bool categoryChosen_ = false;
    uint8_t select_ = 0;
    QString raw_;
};
