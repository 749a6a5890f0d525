#pragma once

// The BabyTree diary (host 3021): the AJAX log-in, the member's pages and
// the diary forms with their crumb, and the photo album for pictures.

#include "VeyJRJSite.h"

class TJebFormBody;

class TKibBabyTreeClass : public TVeyJRJSite {
public:
    TKibBabyTreeClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // The first channel named in the tags: code and name, both empty when none.
    [[nodiscard]] static std::pair<QString, QString> PickChannel(const QString& tags);
    [[nodiscard]] static QStringList FillChannelNames();
    [[nodiscard]] QString DateText(TDateTime date);
    [[nodiscard]] static QString TagsText(const QString& tags);
    [[nodiscard]] TDateTime ParseFormDate(const QString& text);

    static constexpr uint8_t Id = 20;
    static constexpr uint8_t CodeRefused = 104;
    static constexpr int32_t MaxTitleLength = 25;

protected:
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TEntryForm;
    [[nodiscard]] bool TitleTooLong(const QString& title);
    bool ReadForm(const QString& address, QString& crumb);
    void AddEntryFields(TJebFormBody& body, const TEntryForm& form) const;
    bool PostEntry(const QString& referer, const QString& body, QString& answer);
    void ReadCategories();
    bool ReadListPage(const QString& address, uint8_t mode);
    void ListTag(bool& wantText);
    void FormTag(bool& wantText);

    QString main_, home_, upload_, static_;
    bool pager_ = false;
    bool entryOpen_ = false;
    bool readOption_ = false;
    bool optionPending_ = false;
};
