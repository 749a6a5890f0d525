#pragma once

// The BlogBus blog (host 67): its pass-port sign-in and the pages of its blog
// administration. A redirect is the site's way of saying "done", so some
// requests run with redirects off and take code 9 as the success answer.

#include "VeySiteParser.h"

class TJebFormBody;

class TVeyBlogBusClass : public TVeySiteParser {
public:
    TVeyBlogBusClass();

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    // A blog's short name from itself or from its application address.
    [[nodiscard]] QString BlogNameOf(const QString& text) const;
    [[nodiscard]] static QString PostIdOf(const QString& text);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);
    [[nodiscard]] static QString TextareaInner(const QString& raw);
    // Where an uploaded picture is shown: its id under the blog's files.
    [[nodiscard]] static QString PictureAddress(const QString& blogAddress, const QString& id);

    static constexpr uint8_t Id = 4;
    static constexpr uint8_t CodeSiteFailure = 98;
    static constexpr uint8_t CodeRefused = 104;
    static constexpr uint8_t CodeLoginRefused = 109;
    static constexpr int64_t PictureLimit = 5242880;

protected:
    VEY_SITE_ADDS_CATEGORIES;
    VEY_SITE_PAGE_EVENTS;
    void DoHTMLRaw(const QString& raw) override;

private:
    struct TPostTexts {
        QString Title, Content, Abstract, Tags, Time;
        QString Visibility;  // empty: the form sends none
    };
    // The post form but for the fields its use adds.
    [[nodiscard]] static TJebFormBody PostForm(const TPostTexts& texts, const QString& categoryId);
    [[nodiscard]] TPostTexts EncodePost(const TVeyCBAPostInfoRec& post, uint8_t state,
                                        const char* timeFormat);
    void SetBrowserHeaders(const QString& referer);
    [[nodiscard]] QString SessionId();
    [[nodiscard]] QString Admin(const QString& path) const;

    QString passport_, main_, app_, admin_, files_;
    QString blog_;
    QString blogName_;
    QString titleSought_;
    bool titleWanted_ = false;
    QString pendingInput_;
    QString categoryId_;
    QString dateText_;
    QString rawContent_;
    QString rawAbstract_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    TVeyCBAPostInfoRec post_;
};
