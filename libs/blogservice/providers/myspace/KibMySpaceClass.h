#pragma once

// The MySpace China blog (host 3023): sign-in by redirect, ASP.NET editor
// forms posted to the site's XHR endpoint, list pages, and the photo
// uploader's album for pictures.

#include "VeySiteParser.h"

class TKibMySpaceClass : public TVeySiteParser {
public:
    TKibMySpaceClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 25;

protected:
    VEY_SITE_PAGE_EVENTS;
    VEY_SITE_ADDS_CATEGORIES;

private:
    struct TForm;
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, uint8_t publishState, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TForm& form);
    bool SendForm(const TForm& form, const QString& formPage, const QString& postId,
                  const QString& draftToEntry, QString& answer);
    bool ReadPage(const QString& url, uint8_t mode);
    [[nodiscard]] QString EditorPage(const QString& postId) const;
    [[nodiscard]] QString DraftList() const;
    void FormFailure(const QString& answer);
    void ListTag(const QString& attrName, const QString& attrValue, bool& wantText);
    void EditTag(const QString& attrName, bool& wantText);

    QString blog_, login_, home_, photo_, upload_, ajax_, picture_, icon_;
    QString displayName_;
    uint8_t readPostState_ = 0;
};
