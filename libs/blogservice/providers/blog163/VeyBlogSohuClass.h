#pragma once

// The Sohu blog (host 3004): single sign-on, the blog's management pages and
// its picture upload. The template-retrieval draft goes through the small
// client with a sign-on of its own; while that runs, Cancel and IsCancelled
// reach the small client.

#include "VeySiteForm.h"
#include "VeySiteParser.h"

#include <memory>
#include <mutex>

class TJebWininet;

class TVeyBlogSohuClass : public TVeySiteParser {
public:
    TVeyBlogSohuClass();
    ~TVeyBlogSohuClass() override;

    bool IsCancelled() override;
    bool Cancel() override;

    VEY_SITE_OPERATIONS;

    bool Login(const TVeyCBACustomHostInfoRec& host) override;
    bool CheckWriteAllowed(const QString& answer);
    [[nodiscard]] TDateTime ParseDateTime(const QString& text);

    static constexpr uint8_t Id = 0;
    static constexpr uint8_t CodeSiteFailure = 98;
    static constexpr uint8_t CodeNoCaptcha = 102;
    static constexpr uint8_t CodeRefused = 104;
    static constexpr uint8_t CodeLoginRefused = 109;
    static constexpr int64_t PictureLimit = 5242880;

protected:
    void GetVerifyCodeURL(QString& url) override;
    VEY_SITE_ADDS_CATEGORIES;
    VEY_SITE_PAGE_EVENTS;

private:
    struct TEntryTexts {
        QString Title, Content, Abstract, Tags, CategoryId;
        bool Permission = false;  // sends "perm=0"
        TJebFormPair Action;
    };
    [[nodiscard]] TEntryTexts EntryTexts(TVeyCBAPostInfoRec& post, uint8_t state,
                                         TVeyCBAGetCategoriesItemResultArray& created);
    // The entry form: mode "save" with the new post's "aid", "update" with
    // the changed post's "id".
    [[nodiscard]] static QString EntryBody(const char* mode, const TJebFormPair& id,
                                           const TEntryTexts& texts, const TVeyFormPairs& captcha);
    [[nodiscard]] QString SaveBody(const TEntryTexts& texts, const TVeyFormPairs& captcha) const;
    [[nodiscard]] QString SignOnURL(const QString& userName, const QString& digest);
    bool CaptchaPart(TVeyFormPairs& part);
    void ReadNewPost(const QByteArray& page, TVeyCBANewPostResultRec& result);
    void PostEntry(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewPostInfoRec& request,
                   TVeyCBANewPostResultRec& result);
    void PostEntryByWininet(const TVeyCBACustomHostInfoRec& host,
                            const TVeyCBANewPostInfoRec& request, TVeyCBANewPostResultRec& result);
    // Keeps the password's digest out of a failure text that quotes the address.
    void HideDigest(const QString& digest);
    [[nodiscard]] std::shared_ptr<TJebWininet> SmallClient() const;

    QString passport_, blogHost_, upload_, serviceDomain_, mailDomain_;
    QString blog_;
    QString aid_;
    bool captchaShown_ = false;
    QString pendingInput_;
    TVeyCBAGetUsersBlogsResultRec blogs_;
    TVeyCBAPostInfoRec post_;
    mutable std::mutex smallLock_;
    std::shared_ptr<TJebWininet> small_;
};
