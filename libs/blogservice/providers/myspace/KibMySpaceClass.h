#pragma once

// The MySpace China blog (host 3023): sign-in by redirect, ASP.NET editor
// forms posted to the site's XHR endpoint, list pages, and the photo
// uploader's album for pictures.

#include "VeySiteParser.h"

class TKibMySpaceClass : public TVeySiteParser {
public:
    TKibMySpaceClass();

    void GetUsersBlogs(const TVeyCBACustomHostInfoRec& host,
                       TVeyCBAGetUsersBlogsResultRec& result) override;
    void GetCategories(const TVeyCBACustomHostInfoRec& host,
                       const TVeyCBAGetCategoriesInfoRec& request,
                       TVeyCBAGetCategoriesResultRec& result) override;
    void GetPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request,
                 TVeyCBAGetPostResultRec& result) override;
    void GetRecentPosts(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBAGetRecentPostsInfoRec& request,
                        TVeyCBAGetRecentPostsResultRec& result) override;
    void NewPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBANewPostInfoRec& request,
                 TVeyCBANewPostResultRec& result) override;
    void EditPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAEditPostInfoRec& request,
                  TVeyCBAEditPostResultRec& result) override;
    bool DeletePost(const TVeyCBACustomHostInfoRec& host,
                    const TVeyCBADeletePostInfoRec& request) override;
    void NewMediaObject(const TVeyCBACustomHostInfoRec& host,
                        const TVeyCBANewMediaObjectInfoRec& request,
                        TVeyCBANewMediaObjectResultRec& result) override;

    bool Login(const TVeyCBACustomHostInfoRec& host);
    [[nodiscard]] TDateTime ParseListDate(const QString& text);

    static constexpr uint8_t Id = 25;

protected:
    void DoHTMLTag(const QString& tagName, int32_t position, const QString& attrName,
                   QString& attrValue, bool& wantText, bool& wantTextAlways,
                   bool& wantRaw) override;
    void DoHTMLText(const QString& tagName, const QString& attrName, const QString& attrValue,
                    QString& text) override;
    bool AddCategories(const QList<TVeyCBANewCategoryInfoRec>& details,
                       TVeyCBAGetCategoriesItemResultArray& items) override;

private:
    struct TForm;
    bool Prepare(const TVeyCBACustomHostInfoRec& host, const QString& blogId,
                 TVeyCBAPostInfoRec& post, uint8_t publishState, TDateTime& date,
                 TVeyCBAGetCategoriesItemResultArray& created, TForm& form);
    bool SendForm(const TForm& form, const QString& formPage, const QString& postId,
                  const QString& draftToEntry, QString& answer);
    void SetFormHeaders(const QString& referer);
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
