/*
 * Defines the endpoint of a blog and the data of the Blogger, MovableType and MetaWeblog calls as
 * plain structs without methods. A call takes one request struct, which carries its own login
 * where the method needs one, and its answer goes into a result struct that often just wraps a
 * list of rows. The MovableType family adds few types of its own and otherwise reuses the other
 * dialects through aliases. Defaults matter throughout: some mean "not sent", some "no date", and
 * some are ordinary values that look the same as unfilled ones.
 */
#pragma once

// Records of the XML-RPC blog client: the endpoint, and the requests and
// results of the Blogger 1.0, MovableType and MetaWeblog dialects with the
// MetaWeblog variants and the MovableType family's placeholder records.
// Texts are plain (never XML-escaped); -70000.0 is "no date".

#include "DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

using TVeyStringArray = QStringList;

struct TKibPageTemplateRec {
    // Zero is merely the unfilled value, so test for -1 to find the built-in default.
    // ServerTemplateId is a separate text and is not derived from this number.
    int32_t Id = 0;  // -1 for the built-in default
    QString ServerTemplateId;
    QString Description;
    int16_t TemplateType = 0;
};
using TKibPageTemplateArray = QList<TKibPageTemplateRec>;

struct TVeyBlogRec {
    int32_t HostId = 0;
    int32_t BlogType = 0;
    QString HostName;  // may begin with a scheme; SetBlog drops it
    // Not tied to SSL: switching SSL on leaves 80 here, so a blog on the usual HTTPS port needs
    // 443 set as well.
    int32_t Port = 80;
    QString Path;
    bool SSL = false;
};

// ----------------------------------------------------------- Blogger 1.0

struct TVeyBloggerGetUsersBlogsRec {
    // Blogger parameters go by position, not by name, and the members stand in the order of the
    // call: key, then blog or post where there is one, then user and password. Keep that order
    // when adding a member.
    QString AppKey;
    QString UserName;
    QString Password;
};

struct TVeyBloggerGetRecentPostsRec {
    QString AppKey;
    QString BlogId;
    QString UserName;
    QString Password;
    int32_t NumberOfPosts = 0;
    // Lets one request type serve blogs that return the body under a different member name; a
    // caller that leaves it alone gets the Blogger name.
    QString ContentMember = QStringLiteral("content");  // member that carries the body
};

struct TVeyBloggerNewPostRec {
    QString AppKey;
    QString BlogId;
    QString UserName;
    QString Password;
    QString Content;
    // Off by default, so a post is not published unless the caller asks for it. The edit and
    // delete requests start the same way.
    bool Publish = false;
};

struct TVeyBloggerEditPostRec {
    QString AppKey;
    QString PostId;
    QString UserName;
    QString Password;
    QString Content;
    bool Publish = false;
};

struct TVeyBloggerDeletePostRec {
    QString AppKey;
    QString PostId;
    QString UserName;
    QString Password;
    bool Publish = false;
};

struct TVeyBloggerGetPostRec {
    QString AppKey;
    QString PostId;
    QString UserName;
    QString Password;
};

struct TVeyBloggerGetUserInfoRec {
    QString AppKey;
    QString UserName;
    QString Password;
};

struct TVeyBloggerSetTemplateRec {
    QString AppKey;
    QString BlogId;
    QString UserName;
    QString Password;
    QString Template;
    // A text, as Blogger names its templates by words such as "main"; the TemplateType of
    // TKibPageTemplateRec is a number and does not fit here.
    QString TemplateType;
};

struct TVeyBloggerGetTemplateRec {
    QString AppKey;
    QString BlogId;
    QString UserName;
    QString Password;
    QString TemplateType;
};

struct TVeyBloggerGetUsersBlogsItemResultRec {
    QString BlogId;
    QString BlogName;
    QString URL;
    QString XmlRpcURL;
    bool IsAdmin = false;
    bool ShowTitle = false;
    // Starts at 0, which is a valid date value and differs from the "no date" of -70000.0. A test
    // for NoDateTime will not find an unfilled field here.
    TDateTime LastPublished = 0;
    QString FurtherText;
    // One byte, while BlogType in TVeyBlogRec has 32 bits; a larger code would lose its upper bits
    // when copied here.
    uint8_t BlogType = 0;
    TVeyStringArray TextList1;
    TVeyStringArray TextList2;
    TVeyStringArray Tags;
    TKibPageTemplateArray PageTemplates;
};
using TVeyBloggerGetUsersBlogsItemResultArray = QList<TVeyBloggerGetUsersBlogsItemResultRec>;

struct TVeyBloggerGetUsersBlogsResultRec {
    TVeyBloggerGetUsersBlogsItemResultArray Blogs;
};

struct TVeyBloggerGetRecentPostItemResultRec {
    QString UserId;
    QString PostId;
    QString Content;
    // "No date" rather than 0, so a post whose answer had no date can be told from one with an
    // early date.
    TDateTime DateCreated = NoDateTime;
    QString Title;
    TVeyStringArray Categories;
};
using TVeyBloggerGetRecentPostItemResultArray = QList<TVeyBloggerGetRecentPostItemResultRec>;

struct TVeyBloggerGetRecentPostsResultRec {
    TVeyBloggerGetRecentPostItemResultArray Posts;
};

struct TVeyBloggerGetPostResultRec {
    QString UserId;
    QString Title;
    QString PostId;
    QString Content;
    TDateTime DateCreated = NoDateTime;
    QString Permalink;
};

struct TVeyBloggerGetUserInfoResultRec {
    QString UserId;
    QString FirstName;
    QString LastName;
    QString NickName;
    QString Email;
    QString URL;
};

struct TVeyBloggerNewPostResultRec {
    QString PostId;
};

struct TVeyBloggerGetTemplateResultRec {
    QString Template;
};

// ------------------------------------------------------------ MovableType

struct TVeyMTGetCategoryListRec {
    QString BlogId;
    QString UserName;
    QString Password;
};

struct TVeyMTGetPostCategoriesRec {
    QString PostId;
    QString UserName;
    QString Password;
};

struct TVeyMTGetRecentPostTitlesRec {
    QString BlogId;
    QString UserName;
    QString Password;
    int32_t NumberOfPosts = 0;
};

// Needs no login: the post id is the whole request, unlike the other MovableType requests that
// read a post's data.
struct TVeyMTGetTrackBackPingsRec {
    QString PostId;
};

struct TVeyMTPublishPostRec {
    QString PostId;
    QString UserName;
    QString Password;
};

struct TVeyMTSetPostCategoriesItemRec {
    QString CategoryId;
    QString CategoryName;
    // The flag is kept per entry and nothing in the list stops two from being set, so the caller
    // has to mark no more than one category as primary.
    bool IsPrimary = false;
};
using TVeyMTSetPostCategoriesItemArray = QList<TVeyMTSetPostCategoriesItemRec>;

struct TVeyMTSetPostCategoriesRec {
    QString PostId;
    QString UserName;
    QString Password;
    TVeyMTSetPostCategoriesItemArray Categories;
};

struct TVeyMTSetNextScheduledPostRec {
    QString PostId;
    // Zero by default and not "no date", so fill it before use; an untouched record would carry a
    // real but very early date.
    TDateTime Date = 0;
};

struct TVeyMTGetCategoryListItemResultRec {
    QString CategoryId;
    QString CategoryName;
};
struct TVeyMTGetCategoryListResultRec {
    QList<TVeyMTGetCategoryListItemResultRec> Categories;
};

struct TVeyMTGetPostCategoriesItemResultRec {
    QString CategoryId;
    QString CategoryName;
    bool IsPrimary = false;
};
struct TVeyMTGetPostCategoriesResultRes {
    QList<TVeyMTGetPostCategoriesItemResultRec> Categories;
};

// Has no body, which keeps a long list small. To show a post's text, fetch it separately by its
// PostId.
struct TVeyMTGetRecentPostTitlesItemResultRec {
    QString UserId;
    QString PostId;
    QString Title;
    TDateTime DateCreated = 0;
};
struct TVeyMTGetRecentPostTitlesResultRec {
    QList<TVeyMTGetRecentPostTitlesItemResultRec> Posts;
};

struct TVeyMTGetTrackBackPingsItemResultRec {
    QString PingTitle;
    QString PingURL;
    QString PingIP;
};
struct TVeyMTGetTrackBackPingsResultRec {
    QList<TVeyMTGetTrackBackPingsItemResultRec> Pings;
};

struct TVeyMTSupportMethodsResultRec {
    TVeyStringArray Methods;
};

// Key is the value a post carries in ConvertBreaks, and Label is the text to show a user. Storing
// the label in a post would name no filter.
struct TVeyMTSupportedTextFiltersItemResultRec {
    QString Key;
    QString Label;
};
struct TVeyMTSupportedTextFiltersResultRec {
    QList<TVeyMTSupportedTextFiltersItemResultRec> Filters;
};

// -------------------------------------------------------------- MetaWeblog

struct TVeyMetaWeblogEnclosureRec {
    // A signed 32-bit byte count, so it ends at 2147483647, just under 2 GB; a longer file cannot
    // be described here.
    int32_t Length = 0;
    QString Type;
    QString URL;
};

struct TVeyMetaWeblogSourceRec {
    QString Name;
    QString URL;
};

struct TVeyOBlogSpecialRec {
    bool OBlogForm = false;
    QString Author;
    QString Guid;
    TVeyStringArray Categories2;
    QString Tags;
    QString Abstract;
    QString Trackback;
    // No format is checked or applied on the way, so the caller must already have written the date
    // in the form the blog expects.
    QString PubDate;  // a text, sent as it stands
    QString Comments;
};

struct TJebWPCustomFieldRec {
    // WordPress changes an existing field when its id is given and adds a new one when it is not.
    // Keep the id from the post as read, or an edit leaves a second field with the same key.
    QString Id;
    QString Key;
    QString Value;
};
using TJebWPCustomFieldArray = QList<TJebWPCustomFieldRec>;

// Used in both directions: as the content of new and edited posts and as a row of the recent posts
// read back. A new member therefore needs thought on both sides, including a default that means
// "absent".
struct TVeyMetaWeblogContentRec {
    QString Title;
    QString Description;
    QString PostId;
    TDateTime DateCreated = NoDateTime;
    // Three states are needed, as 0 is a real answer that turns pings off. The result for a single
    // post starts these fields at 0, so copying an unfilled one here would send an explicit "off"
    // instead of nothing.
    int16_t AllowPings = -1;     // negative: not sent
    int16_t AllowComments = -1;  // negative: not sent
    QString ConvertBreaks;
    QString TextMore;
    QString Excerpt;
    QString Basename;
    QString Link;
    QString Permalink;
    QString UserId;
    QString Keywords;
    QString Category;
    TVeyStringArray Categories;
    TVeyStringArray TrackbackPingURLs;
    TVeyMetaWeblogEnclosureRec Enclosure;
    TVeyMetaWeblogSourceRec Source;
    TVeyOBlogSpecialRec OBlog;
    QString Slug;
    QString PostPassword;
    QString AuthorId;
    QString AuthorDisplayName;
    TJebWPCustomFieldArray CustomFields;
    uint8_t PostStatus = 0;  // 0 publish, 1 draft, 2 private
    // False alone cannot tell "switched off" from "never touched", which is why an edit request
    // has StickyChanged beside it.
    bool Sticky = false;
};
using TVeyMetaWeblogContentArray = QList<TVeyMetaWeblogContentRec>;

struct TVeyMetaWeblogNewPostRec {
    QString BlogId;
    QString UserName;
    QString Password;
    TVeyMetaWeblogContentRec Content;
    // Separate from Content.PostStatus; setting one does not change the other. Only 0 to 2 can be
    // sent, so a post read back as pending (3) and copied here goes out without a status.
    uint8_t PostStatus = 0;  // 0 publish, 1 draft, 2 private, other: no status sent
};

struct TVeyMetaWeblogEditPostRec {
    QString PostId;
    QString UserName;
    QString Password;
    TVeyMetaWeblogContentRec Content;
    // Publish by default: an edit of a draft that leaves this at 0 asks for the draft to be
    // published. Carry over the status that was read.
    uint8_t PostStatus = 0;
    // The user changed the sticky flag: it is sent even when false.
    bool StickyChanged = false;
};

struct TVeyMetaWeblogGetPostRec {
    QString PostId;
    QString UserName;
    QString Password;
};

struct TVeyMetaWeblogGetRecentPostsRec {
    QString BlogId;
    QString UserName;
    QString Password;
    int32_t NumberOfPosts = 0;
};

struct TVeyMetaWeblogMediaRec {
    QString Name;
    QString MimeType;
    // Only the path is held, not the bytes, so the file must still be there and readable when the
    // upload runs.
    QString FilePath;
    QString Extra;  // carried, never sent
};

struct TVeyMetaWeblogNewMediaObjectRec {
    QString BlogId;
    QString UserName;
    QString Password;
    TVeyMetaWeblogMediaRec Media;
};

struct TVeyMetaWeblogGetCategoriesRec {
    QString BlogId;
    QString UserName;
    QString Password;
};

struct TVeyMetaWeblogNewPostResultRec {
    QString PostId;
};

struct TVeyMetaWeblogNewMediaObjectResultRec {
    QString URL;
    QString Id;  // the media item, where the blog names one
};

struct TVeyMetaWeblogGetRecentPostsResultRec {
    TVeyMetaWeblogContentArray Posts;
};

// A type of its own, not the content record of the list: it has TextList2 but no Basename,
// trackback URLs or OBlog part. Code that turns a fetched post into an edit has to copy member by
// member.
struct TVeyMetaWeblogGetPostResultRec {
    QString Title;
    QString Description;
    TDateTime DateCreated = NoDateTime;
    int16_t AllowPings = 0;
    int16_t AllowComments = 0;
    QString ConvertBreaks;
    QString PostId;
    QString TextMore;
    QString Excerpt;
    QString Link;
    QString Permalink;
    QString UserId;
    QString Keywords;
    QString Category;
    TVeyStringArray Categories;
    TVeyStringArray TextList2;
    TVeyMetaWeblogEnclosureRec Enclosure;
    TVeyMetaWeblogSourceRec Source;
    QString Slug;
    QString PostPassword;
    QString AuthorId;
    QString AuthorDisplayName;
    TJebWPCustomFieldArray CustomFields;
    uint8_t PostStatus = 0;
    bool Sticky = false;
};

// Category lists of posts are plain texts without ids, so matching a post to these rows goes by
// name; CategoryId serves the calls that ask for an id.
struct TVeyMetaWeblogGetCategoriesItemResultRec {
    QString CategoryName;
    QString Description;
    QString HTMLURL;
    QString RSSURL;
    QString CategoryId;
};
using TVeyMetaWeblogGetCategoriesItemResultArray = QList<TVeyMetaWeblogGetCategoriesItemResultRec>;

struct TVeyMetaWeblogGetCategoriesResultRec {
    TVeyMetaWeblogGetCategoriesItemResultArray Categories;
};

// --------------------------------------- the MovableType family's records

using TJebMTGetUsersBlogsRec = TVeyBloggerGetUsersBlogsRec;
using TJebMTGetUsersBlogsResultRec = TVeyBloggerGetUsersBlogsResultRec;
using TJebMTGetRecentPostsRec = TVeyMetaWeblogGetRecentPostsRec;
using TJebMTGetRecentPostsResultRec = TVeyMetaWeblogGetRecentPostsResultRec;
using TJebMTNewPostRec = TVeyMetaWeblogNewPostRec;
using TJebMTNewPostResultRec = TVeyMetaWeblogNewPostResultRec;
using TJebMTEditPostRec = TVeyMetaWeblogEditPostRec;
// A type of its own because the edit answer is just success or failure. It starts false, so
// success shows only once an answer has set it. The aliases around it are not new types: a member
// added to the type behind one appears in both dialects, and overloads cannot tell them apart.
struct TJebMTEditPostResultRec {
    bool Result = false;
};
using TJebMTDeletePostRec = TVeyBloggerDeletePostRec;
struct TJebMTDeletePostResultRec {
    bool Result = false;
};
using TJebMTGetPostRec = TVeyMetaWeblogGetPostRec;
using TJebMTGetPostResultRec = TVeyMetaWeblogGetPostResultRec;
using TJebMTNewMediaObjectRec = TVeyMetaWeblogNewMediaObjectRec;
using TJebMTNewMediaObjectResultRec = TVeyMetaWeblogNewMediaObjectResultRec;
using TJebMTGetCategoriesRec = TVeyMetaWeblogGetCategoriesRec;
using TJebMTGetCategoriesResultRec = TVeyMetaWeblogGetCategoriesResultRec;

// Post status codes that a blog reports (PostStatus of a post read back).
constexpr uint8_t VeyPostStatusPublish = 0;
// Codes 0 to 2 are the same numbers that a request sends. From 3 upwards they only describe a post
// that was read, and a request treats them as "no status".
constexpr uint8_t VeyPostStatusDraft = 1;
constexpr uint8_t VeyPostStatusPrivate = 2;
constexpr uint8_t VeyPostStatusPending = 3;
constexpr uint8_t VeyPostStatusTrash = 4;
// The highest value a byte can hold, which leaves 5 to 254 free for further codes. Handle it
// explicitly, since treating it as one of the known states could change a post the user did not
// mean to change.
constexpr uint8_t VeyPostStatusOther = 255;  // a status the client does not know
