/*
 * Defines what the WordPress calls send and receive for blogs, pages, categories, options, uploads
 * and comments, as plain structs without checks. Item types come first because both the requests
 * and the results below are built from them; a page record, for example, is filled by a read and
 * can be sent again in an edit. An id is text on this side but an integer on the wire, so a caller
 * should put only decimal digits in it. Aliases give several calls one request type, which makes
 * them the same type to the compiler.
 */
#pragma once

// Records of the WordPress blog, page, category, option and comment calls
// of the XML-RPC blog client. Ids are held as text and sent as int.

#include "VeyBlogApiRecords.h"

// ------------------------------------------------------ items and results

struct TJebWPGetUsersBlogsItemResultRec {
    QString BlogId;
    QString BlogName;
    QString URL;
    QString XmlRpcURL;
    bool IsAdmin = false;
    uint8_t BlogType = 0;
};
using TJebWPGetUsersBlogsItemResultArray = QList<TJebWPGetUsersBlogsItemResultRec>;

struct TJebWPTagInfoRec {
    QString TagId;
    QString Name;
    int32_t Count = 0;
    QString Slug;
    QString HtmlURL;
    QString RssURL;
};
using TJebWPTagInfoArray = QList<TJebWPTagInfoRec>;

struct TJebWPCategoryInfoRec {
    QString CategoryId;
    // Refers to another row's CategoryId, not to its place in the list. In WordPress a top-level
    // category has the parent "0".
    QString ParentId;
    QString Description;
    QString CategoryName;
    QString HtmlURL;
    QString RssURL;
};
using TJebWPCategoryInfoArray = QList<TJebWPCategoryInfoRec>;

struct TJebWPAuthorInfoRec {
    QString UserId;
    QString UserLogin;
    QString DisplayName;
    QString EMail;
    QString MetaValue;
};
using TJebWPAuthorInfoArray = QList<TJebWPAuthorInfoRec>;

struct TJebWPOptionInfoRec {
    QString Name;
    // Text whatever the option's real type, so a number or a yes/no option has to be converted by
    // the code that uses it.
    QString Value;
};
using TJebWPOptionInfoArray = QList<TJebWPOptionInfoRec>;

struct TJebWPPageTemplateRec {
    QString Name;
    QString Description;
};
using TJebWPPageTemplateArray = QList<TJebWPPageTemplateRec>;

struct TJebWPNewCategoryInfoRec {
    QString Name;
    QString Slug;
    QString ParentId;
    QString Description;
};

struct TJebWPFileDataInfoRec {
    QString FileName;
    QString MimeType;
    QString LocalPath;
    // When this is false and the name is taken, WordPress stores the upload under another name.
    // Take the name and address from the result instead of building them from FileName.
    bool Overwrite = false;
};

struct TJebWPUploadFileResultRec {
    QString URL;
    QString File;
    QString Type;
    QString Id;  // the attachment the blog made; empty when it names none
};

struct TJebWPPageInfoRec {
    TDateTime DateCreated = NoDateTime;
    QString UserId;
    QString PageId;
    QString PageStatus;
    QString Description;
    QString Title;
    QString Link;
    QString Permalink;
    TVeyStringArray Categories;
    QString Excerpt;
    QString TextMore;
    // Unlike the post records, these flags have no "not sent" state, and a fresh record has both
    // closed. Set them for a new page, and start an edit from the page as read.
    bool AllowComments = false;
    bool AllowPings = false;
    QString Slug;
    QString Password;
    QString Author;
    QString ParentId;
    QString ParentTitle;
    int32_t PageOrder = 0;
    QString AuthorId;
    QString AuthorDisplayName;
    // The same moment as DateCreated but in UTC: 14:00 in a zone two hours ahead is 12:00 here.
    // When changing one, change the other to match.
    TDateTime DateCreatedGMT = NoDateTime;
    TJebWPCustomFieldArray CustomFields;
    QString PageTemplate;
    // The default publishes, so a page meant to stay hidden needs 1 or 2. PageStatus is a separate
    // text, and changing it does not change this code.
    uint8_t StatusCode = 0;  // 0 publish, 1 draft, 2 private, other: not sent
    QString ConvertBreaks;
    bool Sticky = false;
};
using TJebWPPageInfoArray = QList<TJebWPPageInfoRec>;

struct TJebWPGetUsersBlogsResultRec {
    TJebWPGetUsersBlogsItemResultArray Blogs;
};
struct TJebWPGetTagsResultRec {
    TJebWPTagInfoArray Tags;
};
struct TJebWPGetPageTemplatesResultRec {
    TJebWPPageTemplateArray Templates;
};
struct TJebWPGetAuthorsResultRec {
    TJebWPAuthorInfoArray Authors;
};
struct TJebWPGetCategoriesResultRec {
    TJebWPCategoryInfoArray Categories;
};
struct TJebWPGetPagesResultRec {
    TJebWPPageInfoArray Pages;
};
struct TJebWPGetPageResultRec {
    TJebWPPageInfoRec Page;
};
struct TJebWPNewPageResultRec {
    QString PageId;
};
struct TJebWPNewCategoryResultRec {
    QString CategoryId;
};

// --------------------------------------------------------------- requests

struct TJebWPGetUsersBlogsRec {
    QString UserName;
    QString Password;
};

// Serves four further calls through the aliases below it; a member added for one of them appears
// in all.
struct TJebWPGetTagsRec {
    QString UserName;
    QString Password;
    QString BlogId;
};
using TJebWPGetPostStatusListRec = TJebWPGetTagsRec;
using TJebWPGetPageStatusListRec = TJebWPGetTagsRec;
using TJebWPGetPageTemplatesRec = TJebWPGetTagsRec;
using TJebWPGetPageListRec = TJebWPGetTagsRec;

struct TJebWPGetOptionsRec {
    QString UserName;
    QString Password;
    QString BlogId;
    // WordPress returns all its options when no names are given, so an empty list is a valid but
    // larger request.
    TVeyStringArray OptionNames;
};

struct TJebWPSetOptionsRec {
    QString UserName;
    QString Password;
    QString BlogId;
    TJebWPOptionInfoArray Options;
};

// Reading and deleting share this type, so the compiler cannot catch a record handed to the wrong
// call. For a delete of a post or an attachment, PageId holds the id of that item.
struct TJebWPGetPageRec {
    QString UserName;
    QString Password;
    QString BlogId;
    QString PageId;
};
using TJebWPDeletePageRec = TJebWPGetPageRec;
// Any item of the blog: a post, a page or a media attachment.
using TJebWPDeletePostRec = TJebWPGetPageRec;

struct TJebWPGetPagesRec {
    QString UserName;
    QString Password;
    QString BlogId;
    int32_t NumberOfPages = 0;
};

struct TJebWPNewPageRec {
    QString UserName;
    QString Password;
    QString BlogId;
    // An edit uses this same type and has no other place for the id, so Page.PageId must name the
    // page to change; for a new page there is no id yet.
    TJebWPPageInfoRec Page;
    // Independent of Page.StatusCode: set both for a draft, or the two will say different things.
    uint8_t Draft = 0;  // 1: publish false
};
using TJebWPEditPageRec = TJebWPNewPageRec;

// Here the blog id comes first, while TJebWPGetTagsRec has it last. All three are texts, so a
// brace initializer in the wrong order compiles and puts the password in the place of the user
// name.
struct TJebWPGetAuthorsRec {
    QString BlogId;
    QString UserName;
    QString Password;
};
using TJebWPGetCategoriesRec = TJebWPGetAuthorsRec;

struct TJebWPNewCategoryRec {
    QString BlogId;
    QString UserName;
    QString Password;
    TJebWPNewCategoryInfoRec Category;
};

struct TJebWPDeleteCategoryRec {
    QString BlogId;
    QString UserName;
    QString Password;
    QString CategoryId;
};

struct TJebWPSuggestCategoriesRec {
    QString BlogId;
    QString UserName;
    QString Password;
    QString Category;
    int32_t MaxResults = 0;
};

struct TJebWPUploadFileRec {
    QString BlogId;
    QString UserName;
    QString Password;
    TJebWPFileDataInfoRec File;
};

// --------------------------------------------------------------- comments

// Comment status codes: 0 none (or an unlisted text), 1 "approve", 2 "hold", 3 "spam".

struct TJebWPCommentDetailRec {
    TDateTime DateCreated = NoDateTime;
    QString UserId;
    QString CommentId;
    QString ParentId;
    // Zero also stands for a status text that is not listed, so it must not be read as approved or
    // as waiting.
    uint8_t StatusCode = 0;
    QString Content;
    QString Link;
    QString PostId;
    QString PostTitle;
    QString Author;
    QString AuthorURL;
    QString AuthorEMail;
    QString AuthorIP;
};
using TJebWPCommentDetailArray = QList<TJebWPCommentDetailRec>;

// The form used for writing: without address, link or post title, which appear only in the detail
// record. It has no post id either, so a new comment names its post in the request around it;
// ParentId makes it a reply.
struct TJebWPCommentInfoRec {
    QString ParentId;
    QString CommentId;
    uint8_t StatusCode = 0;
    TDateTime DateCreatedGMT = NoDateTime;
    QString Content;
    QString Author;
    QString AuthorURL;
    QString AuthorEMail;
};

struct TJebWPGetCommentsParamRec {
    QString PostId;
    uint8_t StatusCode = 0;
    // Offset counts comments to skip, not pages: the third page of 20 is Offset 40 with Number 20.
    int32_t Offset = 0;
    int32_t Number = 0;
};

struct TJebWPCommentCountInfoRec {
    int32_t Approved = 0;
    int32_t AwaitingModeration = 0;
    int32_t Spam = 0;
    int32_t Total = 0;
};
using TJebWPCommentCountInfoArray = QList<TJebWPCommentCountInfoRec>;

struct TJebWPGetCommentCountRec {
    QString UserName;
    QString Password;
    QString BlogId;
    QString PostId;  // empty: the whole blog
};

struct TJebWPGetCommentRec {
    QString UserName;
    QString Password;
    QString BlogId;
    QString CommentId;
};
using TJebWPDeleteCommentRec = TJebWPGetCommentRec;

struct TJebWPEditCommentRec {
    QString UserName;
    QString Password;
    QString BlogId;
    // A full edit takes its texts from Comment, so fill that from the comment as read; leaving
    // Content empty would put an empty text in the request.
    int32_t StatusOnly = 0;  // 0: a full edit
    TJebWPCommentInfoRec Comment;
};

struct TJebWPNewCommentRec {
    QString UserName;
    QString Password;
    QString BlogId;
    QString PostId;
    TJebWPCommentInfoRec Comment;
};

struct TJebWPGetCommentStatusListRec {
    QString UserName;
    QString Password;
    QString BlogId;
};

struct TJebWPGetCommentsRec {
    QString UserName;
    QString Password;
    QString BlogId;
    TJebWPGetCommentsParamRec Filter;
    // Spam and other comments have a position each, so paging through one does not move the other.
    // Both are separate from Filter.Offset.
    int32_t NonSpamOffset = 0;
    int32_t SpamOffset = 0;
};

struct TJebWPGetCommentCountResultRec {
    // A list although a request names one post or one blog, so check that it is not empty before
    // taking the first entry.
    TJebWPCommentCountInfoArray Counts;
};
struct TJebWPGetCommentResultRec {
    TJebWPCommentDetailRec Comment;
};
struct TJebWPGetCommentsResultRec {
    TJebWPCommentDetailArray Comments;
};
struct TJebWPNewCommentResultRec {
    QString CommentId;
};
struct TJebWPGetCommentStatusListResultRec {
    // The texts the blog reports for the three states. They do not stand in code order (hold is 2,
    // approve is 1), so pick them by name and not by position.
    QString Hold;
    QString Approve;
    QString Spam;
};
