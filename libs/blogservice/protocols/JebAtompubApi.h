#pragma once

// The AtomPub client and Blogger's GData flavour of it. One client serves
// one call; the auth line of the request goes out as given.

#include "JebAtomApiIntf.h"
#include "JebAtompubFeed.h"
#include "JebIndyClient.h"

class TJebAtompubApi : public TJebIndyClientOf<IJebAtomApi> {
public:
    TJebAtompubApi();
    ~TJebAtompubApi() override;

    void GetBlogList(TVeyAtomGetBlogListRec request,
                     TVeyAtomGetBlogListCompleteRec& result) override;
    void GetPost(TVeyAtomGetPostRec request, TVeyAtomGetPostCompleteRec& result) override;
    void GetRecentPosts(TVeyAtomGetRecentPostsRec request,
                        TVeyAtomGetRecentPostsCompleteRec& result) override;
    void NewPost(TVeyAtomNewPostRec request, TVeyAtomNewPostCompleteRec& result) override;
    void EditPost(TVeyAtomEditPostRec request, TVeyAtomEditPostCompleteRec& result) override;
    void DeletePost(TVeyAtomDeletePostRec request, bool& result) override;
    void GetComments(TVeyAtomGetCommentsRec request,
                     TVeyAtomGetCommentsCompleteRec& result) override;
    void GetComment(TVeyAtomGetCommentRec request, TVeyAtomGetCommentCompleteRec& result) override;
    void GetPostComments(TVeyAtomGetPostCommentsRec request,
                         TVeyAtomGetPostCommentsCompleteRec& result) override;
    void NewComment(TVeyAtomNewCommentRec request, TVeyAtomNewCommentCompleteRec& result) override;
    void DeleteComment(TVeyAtomDeleteCommentRec request, bool& result) override;
    void GetAtompubBlogList(TVeyAtompubGetBlogListRec request,
                            TVeyAtompubGetBlogListCompleteRec& result) override;
    void UploadMedia(TVeyAtompubUplodaMediaRec request,
                     TVeyAtompubUploadMediaCompleteRec& result) override;
    void GetCategories(TVeyAtompubGetCategoriesRec request,
                       TVeyAtompubGetCategoriesCompleteRec& result) override;

    // RFC 3339 with the zone read and turned into local time; the current
    // time for an empty or unreadable text.
    [[nodiscard]] static TDateTime ParseAtomDate(const QString& text);
    // Local time with its real offset from UTC.
    [[nodiscard]] static QString FormatAtomDate(TDateTime value);
    [[nodiscard]] static QString SiteRoot(const QString& url);
    [[nodiscard]] static QString JoinTerms(const QStringList& texts);
    [[nodiscard]] static QString CommentsFeedURL(const QString& postsFeedURL);
    [[nodiscard]] static QString PostCommentsFeedURL(const QString& postURL);
    [[nodiscard]] static QString PostURLFromComment(const QString& commentURL);
    [[nodiscard]] static QString WithMaxResults(const QString& url, int32_t count);
    [[nodiscard]] static bool IsBloggerSite(const QString& url, bool hostingDomainToo);

    [[nodiscard]] TJebAtompubXML& Xml() { return xml_; }
    [[nodiscard]] QString BuildEntry(const TVeyAtomPostInfoRec& post, const QString& siteRoot);
    static void ReadPost(const TJebAtomEntry& entry, bool withEditURL, TVeyAtomPostInfoRec& post);
    static void ReadComment(const TJebAtomEntry& entry, TVeyAtomCommentInfoRec& comment);

private:
    void Begin(const QString& authLine);
    void PrepareHeaders();
    void Send(const QString& url);
    void Load(const QByteArray& raw);
    // Loads the answer and hands back its entry; throws when it holds none.
    const TJebAtomEntry& LoadEntry(const QByteArray& raw);
    template <class Complete>
    void ReadComments(const QString& url, TDateTime date, Complete& result);

    TJebAtompubXML xml_;
    QStringList lines_;
    TKibCustomHeaderRec headers_;
};
