#pragma once

// The 51 social site's diary (host 3025): pages and forms as a browser
// sends them, the diary text as BBCode, a mood in place of tags.

#include "VeySiteParser.h"

#include <utility>

class TKibBlog51Class : public TVeySiteParser {
public:
    TKibBlog51Class();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first mood of the table named anywhere in the tags: id and name,
    // "18" "无" when none.
    [[nodiscard]] static std::pair<QString, QString> TakeMoodFromTags(const QString& tags);
    [[nodiscard]] static QStringList GetMoodNames();
    // The mood's name, or the id itself when the table does not know it.
    [[nodiscard]] static QString MoodNameOf(const QString& id);
    [[nodiscard]] TDateTime ParseDiaryTime(const QString& text);

    static constexpr uint8_t Id = 18;

protected:
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString&) override {}
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TDiaryForm;
    void SetFormHeaders(const QString& referer);
    bool GetPage(const QString& address, QByteArray& bytes);
    void Parse(const QByteArray& bytes, uint8_t mode);
    void ReadCategoryPage();
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(bool& wantText);
    void ReadAddPage(const QByteArray& page, TDiaryForm& form) const;
    void CheckDiary(const QString& referer, const TVeyCBAPostInfoRec& post);
    bool FindListedDiary(const QString& listAddress, const QString& title, QString& postId,
                         QString& link);
    [[nodiscard]] QString Diary(const QString& path) const;

    QString portal_, passport_, member_, home_, diary_, photo_;
    // What the edit page holds for the form sent back.
    QString randVerify_, oldGroup_, homeHidden_, content_, ip_, oldShareFlag_, shareUsers_,
        draftKey_, status_, memo_;
};
