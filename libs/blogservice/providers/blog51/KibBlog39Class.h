#pragma once

// The 39 health portal's blog (host 8013): sign-in by the passport web
// service, articles through the blog's JSON services, lists from its
// administration pages.

#include "VeySiteParser.h"

#include <utility>

class TKibBlog39Class : public TVeySiteParser {
public:
    TKibBlog39Class();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel of the table named anywhere in the tags: id and name,
    // "106" "医生博客" when none.
    [[nodiscard]] static std::pair<QString, QString> FindChannel(const QString& tags);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameById(const QString& id);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 36;

protected:
    void GetVerifyCodeURL(QString& url) override;
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TArticle;
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, uint8_t publishState, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TArticle& article);
    void SetJsonHeaders(const QString& referer, const QString& contentType);
    bool PostJson(const QString& path, const QString& body, QString& answer);
    bool ReadList(const QString& path, int32_t page, uint8_t mode);
    void TakeArticle(const QString& answer, QString& postId, QString& link) const;
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText, bool& wantRaw);

    QString passport_, blog_;
    QString userTypeId_;
    QString bodyHTML_;
};
