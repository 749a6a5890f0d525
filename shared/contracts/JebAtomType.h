/*
 * Plain value records that carry the input and output of each blog client call, mostly as request
 * and answer pairs. Addresses link the calls: a blog entry gives a post feed, a post gives its
 * edit address, and a comment gives its own edit link, which later requests take as targets. Dates
 * start as NoDateTime and counts as 0, so an untouched field reads as not given.
 */
#pragma once

// Records of the Atom and AtomPub client. The auth line is the complete
// header line given by the caller; the raw response is the reply body as
// received, kept even when reading it fails.

#include "DateTime.h"
#include "JebLibTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A forward declaration is enough because only a pointer to the device is stored; code that uses
// the stream must include its header.
class QIODevice;

struct TVeyAtomGetBlogListRec {
    QString URL;  // not used: the fixed blog-list address is requested
    QString AuthLine;
};

struct TVeyAtomBlogListInfoRec {
    QString PostFeedURL;
    QString Title;
    QString Summary;
    QString BlogURL;
    QString AuthorName;
    TVeyStringArray Categories;
};
using TVeyAtomBlogListInfoArray = QList<TVeyAtomBlogListInfoRec>;

// An empty list can mean no blogs or a failed call, so the execution status has to decide.
struct TVeyAtomGetBlogListCompleteRec {
    QByteArray RawResponse;
    TVeyAtomBlogListInfoArray Blogs;
};

// Serves in both directions: the caller fills it for NewPost and EditPost, and the read calls
// return it. A new field therefore concerns writing as well as parsing.
struct TVeyAtomPostInfoRec {
    TDateTime Published = NoDateTime;
    TDateTime Updated = NoDateTime;
    QString Title;
    QString Content;
    QString Summary;
    QString Unsent;  // carried for the caller, never read or written here
    TVeyStringArray Categories;
    QString Permalink;
    QString EditURL;
    QString AuthorName;
    // Starts as true, so a caller who wants a draft must clear it explicitly.
    bool IsPublished = true;  // false: a draft
};
using TVeyAtomPostInfoArray = QList<TVeyAtomPostInfoRec>;

struct TVeyAtomGetPostRec {
    QString Text;
    QString AuthLine;
    QString PostURL;
};

struct TVeyAtomGetPostCompleteRec {
    QByteArray RawResponse;
    TVeyAtomPostInfoRec Post;
};

struct TVeyAtomGetRecentPostsRec {
    QString Text;
    QString AuthLine;
    QString PostsFeedURL;
    int32_t MaxCount = 0;  // 0: the server's default
};

struct TVeyAtomGetRecentPostsCompleteRec {
    QByteArray RawResponse;
    TVeyAtomPostInfoArray Posts;
};

struct TVeyAtomNewPostRec {
    QString Text1;
    QString AuthLine;
    QString Text3;
    QString PostsFeedURL;
    TVeyAtomPostInfoRec Post;
};

struct TVeyAtomNewPostCompleteRec {
    QByteArray RawResponse;
    TVeyAtomPostInfoRec Post;
};

struct TVeyAtomEditPostRec {
    QString Text1;
    QString AuthLine;
    QString Text3;
    int32_t Number = 0;
    TVeyAtomPostInfoRec Post;  // its EditURL is the target
};

// On other hosts a fresh Post keeps its defaults, IsPublished true among them, so those values do
// not describe the post on the server.
struct TVeyAtomEditPostCompleteRec {
    QByteArray RawResponse;
    TVeyAtomPostInfoRec Post;  // Blogger hosts only
};

struct TVeyAtomDeletePostRec {
    QString Text;
    QString AuthLine;
    QString EditURL;
};

struct TVeyAtomGetCommentsRec {
    QString Text;
    QString AuthLine;
    TDateTime Date = NoDateTime;  // If-Modified-Since when set
    QString PostsFeedURL;
    int32_t MaxCount = 0;
};

struct TVeyAtomGetPostCommentsRec {
    QString Text;
    QString AuthLine;
    // Works as in the blog-wide request: NoDateTime asks without a date condition.
    TDateTime Date = NoDateTime;
    QString PostURL;
    int32_t MaxCount = 0;
};

struct TVeyAtomCommentInfoRec {
    QString CommentURL;  // its edit link
    TDateTime Published = NoDateTime;
    TDateTime Updated = NoDateTime;
    QString Title;
    QString Content;
    QString Permalink;
    QString AuthorName;
    // Tells which post the comment belongs to, needed when one blog-wide answer mixes comments on
    // several posts.
    QString PostURL;
};
using TVeyAtomCommentInfoArray = QList<TVeyAtomCommentInfoRec>;

// Also the answer for a single post's comments through the alias below, so a change here affects
// both calls.
struct TVeyAtomGetCommentsCompleteRec {
    QByteArray RawResponse;
    TDateTime ResponseDate = NoDateTime;
    QString BlogURL;
    TVeyAtomCommentInfoArray Comments;
};
using TVeyAtomGetPostCommentsCompleteRec = TVeyAtomGetCommentsCompleteRec;

struct TVeyAtomGetCommentRec {
    QString Text;
    QString AuthLine;
    QString CommentURL;
};

struct TVeyAtomGetCommentCompleteRec {
    QByteArray RawResponse;
    TVeyAtomCommentInfoRec Comment;
};

struct TVeyAtomNewCommentRec {
    QString Text;
    QString AuthLine;
    QString PostURL;
    QString Title;
    QString Content;
};

struct TVeyAtomNewCommentCompleteRec {
    QByteArray RawResponse;
    TVeyAtomCommentInfoRec Comment;
};

struct TVeyAtomDeleteCommentRec {
    QString Text;
    QString AuthLine;
    QString CommentURL;
};

struct TVeyAtompubGetBlogListRec {
    QString ServiceURL;
    QString AuthLine;
};

struct TVeyAtompubBlogListInfoRec {
    QString EntryCollectionURL;
    QString Title;
    QString BlogURL;
    QString MediaCollectionURL;
    QString CategoriesURL;
};
using TVeyAtompubBlogListInfoArray = QList<TVeyAtompubBlogListInfoRec>;

struct TVeyAtompubGetBlogListCompleteRec {
    QByteArray RawResponse;
    TVeyAtompubBlogListInfoArray Blogs;
};

struct TVeyAtompubUplodaMediaRec {
    QString MediaCollectionURL;
    QString AuthLine;
    QString Slug;
    QString ContentType;
    // Copying the record copies only this pointer, so the copies share one device and one read
    // position. The caller must keep the device alive until the upload call returns.
    QIODevice* Stream = nullptr;  // the caller's
};

struct TVeyAtompubUploadMediaCompleteRec {
    QByteArray RawResponse;
    QString URL;
};

struct TVeyAtompubGetCategoriesRec {
    QString CategoriesURL;
    QString AuthLine;
};

struct TVeyAtompubGetCategoriesCompleteRec {
    QByteArray RawResponse;
    TVeyStringArray Terms;
};
