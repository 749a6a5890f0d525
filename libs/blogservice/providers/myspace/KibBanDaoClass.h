#pragma once

// The BanDao blog (host 3027): ASP.NET forms with AJAX panels, every post
// filed under one of the site's 21 channels besides the user's category.

#include "JebFormBody.h"
#include "VeySiteParser.h"

#include <utility>

class TKibBanDaoClass : public TVeySiteParser {
public:
    TKibBanDaoClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] TDateTime ParseListDate(const QString& text);
    // The first channel of the table named anywhere in the tags: id and
    // name, "0" "我的日志" when none.
    [[nodiscard]] static std::pair<QString, QString> FindChannel(const QString& tags);
    [[nodiscard]] static QStringList GetChannelNames();
    [[nodiscard]] static QString ChannelNameById(const QString& id);
    // The four tag fields of the post form.
    [[nodiscard]] static QString TagFields(const QString& tags);
    [[nodiscard]] static TJebFormBody TagPairs(const QString& tags);

    static constexpr uint8_t Id = 35;

protected:
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TSent {
        QString Answer;
        QString TypedTitle;
        QString PostId, Link;
    };
    bool SendPost(const TVeyCBACustomHostInfoRec& host, const QString& postId,
                  TVeyCBAPostInfoRec post, uint8_t publishState, TDateTime& date,
                  TVeyCBAGetCategoriesItemResultArray& created, TSent& sent);
    void SetFormHeaders(const QString& referer);
    void ParsePage(const QString& page, uint8_t mode);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, const QString& attrValue, bool& wantText);

    QString blog_;
    QString mediaText_;
    TVeyCBAGetUsersBlogsItemResultRec blogItem_;
};
