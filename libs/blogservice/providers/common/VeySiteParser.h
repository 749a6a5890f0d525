#pragma once

// What the sites read through their pages share: the page read into the
// parser in a mode, the start tag being read, the lists a page fills, and
// the site's own refusal.

#include "VeyCommonParser.h"
#include "VeySiteTag_p.h"

#include <algorithm>
#include <optional>
#include <utility>

class TVeySiteParser : public TVeyCommonParser {
protected:
    // The site's sign-in, which every operation opens with.
    virtual bool Login(const TVeyCBACustomHostInfoRec& host) = 0;
    // Openings of the operations: signed in, on the blog the request names
    // (a list's progress goes from 0 to 10 around it; an edit is not done
    // until it says so), or with the post it asks for started in the
    // request's state.
    bool SignInTo(const TVeyCBACustomHostInfoRec& host, const QString& blogId) {
        if (!Login(host))
            return false;
        blogIdText_ = blogId;
        return true;
    }
    bool SignInForList(const TVeyCBACustomHostInfoRec& host, const QString& blogId) {
        Progress(0);
        if (!SignInTo(host, blogId))
            return false;
        RaiseProgress(10);
        return true;
    }
    bool SignInToEdit(const TVeyCBACustomHostInfoRec& host, const TVeyCBAEditPostInfoRec& request,
                      TVeyCBAEditPostResultRec& result) {
        result.Done = false;
        return SignInTo(host, request.BlogId);
    }
    bool SignInForPost(const TVeyCBACustomHostInfoRec& host, const TVeyCBAGetPostInfoRec& request) {
        if (!Login(host))
            return false;
        StartPost(request);
        post_.Post.PostStatus = request.PostStatus;
        return true;
    }
    // Reads the page and parses it in mode, from its first state; false
    // when it cannot be read.
    bool ParsePage(const QString& url, uint8_t mode);
    void ParsePageText(const QString& text, uint8_t mode);
    // The site turned the request down; message is what it said.
    void SiteFailure(const QString& message);
    // Published, but no listed post has the title: a success that says so,
    // since a second try would post it twice.
    void PublishedWithoutId(const QString& title);
    // Requests name a form as their body and come from the old browser,
    // unless a step says otherwise.
    void PostFormsAsOldBrowser();
    // The browser's headers of a form posted from the referring page.
    void SetFormHeaders(const QString& referer);
    // A post about to be read: no values kept from the last, its id set.
    void StartPost(const QString& postId);
    void StartPost(const TVeyCBAGetPostInfoRec& request) {
        StartPost(request.PostId);
        post_.Post.Link = request.Permalink;
    }
    // The id and address of the listed post with that title; false, both
    // left as they were, when none has it.
    // The last category read with that name, as the one made; false when
    // none has it.
    bool TakeCategoryNamed(const QString& name, TVeyCBAGetCategoriesItemResultArray& items) const;
    bool FindPostTitled(const QString& title, QString& postId, QString& link) const;
    // The post a request asks for, before its page is read: its id, address
    // and state, nothing else.
    void BeginPost(const TVeyCBAGetPostInfoRec& request) {
        post_ = TVeyCBAGetPostResultRec{};
        post_.Post.PostId = request.PostId;
        post_.Post.Link = request.Permalink;
        post_.Post.PostStatus = request.PostStatus;
    }
    // False, with the site's refusal set, when the picture is limit bytes
    // or more: it is turned down before anything is sent.
    bool PictureWithin(const TVeyCBANewMediaObjectInfoRec& request, int64_t limit, uint8_t code,
                       const QString& refusal) {
        if (!FileSizeAtLeast(request.Media.LocalFile, limit))
            return true;
        SetFailure(code, QStringLiteral("EJebServerError"), refusal);
        return false;
    }
    // A delete the site answers alike whatever it did, told by the list read
    // after it: false, the site's failure set, while the list holds the post.
    bool GoneFromList(const QString& postId);
    // The answer of an account with one blog: its id, name and address, and
    // the names its posts' channels may take.
    static void AnswerOneBlog(TVeyCBAGetUsersBlogsResultRec& result, const QString& id,
                              const QString& name, const QString& url,
                              const QStringList& tags = {}) {
        TVeyCBAGetUsersBlogsItemResultRec blog;
        blog.BlogId = id;
        blog.BlogName = name;
        blog.URL = url;
        blog.Tags = tags;
        result.Blogs = {blog};
    }
    // A list read afresh: no posts yet; answers how many the request wants.
    int32_t StartList(const TVeyCBAGetRecentPostsInfoRec& request) {
        posts_.clear();
        return std::max(request.Count, 0);
    }
    // True once the list holds wanted posts, cut to that many.
    bool TrimPosts(int32_t wanted);
    // A list's date and time as read from the page: now unless both were
    // read and are valid, or, for WhenValidOrNow, unless they make a valid
    // local time.
    using TDateAndTime = std::optional<std::pair<QDate, QTime>>;
    [[nodiscard]] TDateTime FieldsOrNow(const TDateAndTime& at) {
        return at ? DateTimeOrNow(at->first, at->second) : NowValue();
    }
    [[nodiscard]] TDateTime WhenValidOrNow(const TDateAndTime& at) {
        const QDateTime when = at ? QDateTime(at->first, at->second) : QDateTime();
        return when.isValid() ? DateTimeFromQDateTime(when) : NowValue();
    }

    static constexpr uint8_t CodeSiteFailure = 98;

    TVeySiteTag tag_;
    TVeyCBAGetCategoriesResultRec categories_;
    TVeyCBAPostInfoArray posts_;
    TVeyCBAGetPostResultRec post_;
    int32_t pageCount_ = 0;
};
