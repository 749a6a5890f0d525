/*
 * Carries blog work in a form that does not depend on the protocol of the host. A task fills a
 * request record, the converter turns it into the call the host understands, and the answer comes
 * back in a result record with an execution status beside the data. The records have no methods
 * and enforce no rules, so their default values matter: they stand for "not set" until someone
 * writes a field. Several operations share one result type through aliases, and posts and comments
 * use the same fields for different hosts where possible.
 */
#pragma once

// The protocol-neutral requests and results between the blog tasks and the
// converter. Every result begins with its status; texts are plain, dates are
// local time (-70000.0: none), a byte of 255 in AllowPings or AllowComments
// means "not known" / "leave the blog's default".

#include "JebLibTypes.h"
#include "VeyBlogApiBlogger2Records.h"
#include "VeyBlogApiLJRecords.h"
#include "VeyBlogApiRecords.h"
#include "VeyBlogApiWPRecords.h"

#include <QList>
#include <QString>
#include <cstdint>

// Bits of the new-post and edit-post request's DateFlags.
constexpr uint8_t VeyDateFlagSendNoDate = 1;   // edit: send no date on the hosts that take it
// The flags are bits, so both together are 1 | 4 = 5, and code must test with & and not with ==.
// For a WordPress host with TimeOffsetMinutes at 480, a date of 20:00 goes out as 12:00 without
// this bit and stays 20:00 with it.
constexpr uint8_t VeyDateFlagKeepAsGiven = 4;  // no time-offset correction

// Has the same fields as TVeyUIEditPostInfoRec except for that record's two extra category lists.
// The types are unrelated to the compiler, so a field added for both operations has to be added
// and converted twice.
struct TVeyUINewPostInfoRec {
    QString BlogId;
    QString PostId;
    QString Title;
    QString Description;
    QString Content;
    // The marker for no date is a special value and not zero. Compare with NoDateTime before
    // formatting or shifting the date.
    TDateTime DateCreated = NoDateTime;
    QString Link;
    QString Permalink;
    QString MoreText;
    QString UserId;
    // Must start at 255 and not 0: zero would be taken as a definite setting and would override
    // the default of the blog.
    uint8_t AllowPings = 255;
    uint8_t AllowComments = 255;
    QString TextFilter;
    QString Excerpt;
    QString Keywords;
    TVeyStringArray TrackbackURLs;
    TVeyStringArray Categories;
    TVeyStringArray CategoryIds;
    uint8_t DateFlags = 0;
    // A request in which nobody chose a status asks for publication, since the start value is 0.
    // Set 1 explicitly for anything that must stay a draft.
    uint8_t PostStatus = 0;  // 0 publish, 1 draft, 2 private
    QString ProviderText;    // sent by the site-provider conversions
    int32_t Number1 = 0;
    QString Slug;
    QString PostPassword;
    QString AuthorId;
    QString PageParentId;
    int32_t PageOrder = 0;
    TJebWPCustomFieldArray CustomFields;
    QString PageTemplate;
    int32_t Number2 = 0;
    int32_t Number3 = 0;
    int32_t Number4 = 0;
    uint8_t Sticky = 0;
    // Ids and names travel as two separate lists, and nothing here ties their lengths together.
    // Code that pairs them by index has to check both sizes.
    TVeyStringArray ProviderCategoryIds;
    TVeyStringArray ProviderCategoryNames;
    int32_t TimeOffsetMinutes = 0;  // the blog's offset; subtracted on WordPress hosts
    QString Text1;
    QString Text2;
};

// The two lists inserted after CategoryIds shift every later field compared with the new-post
// record. Copy between the two by name, because a list of values in the order of one does not fit
// the other.
struct TVeyUIEditPostInfoRec {
    QString BlogId;
    QString PostId;
    QString Title;
    QString Description;
    QString Content;
    TDateTime DateCreated = NoDateTime;
    QString Link;
    QString Permalink;
    QString MoreText;
    QString UserId;
    uint8_t AllowPings = 255;
    uint8_t AllowComments = 255;
    QString TextFilter;
    QString Excerpt;
    QString Keywords;
    TVeyStringArray TrackbackURLs;
    TVeyStringArray Categories;
    TVeyStringArray CategoryIds;
    TVeyStringArray ExtraCategoryIds;
    TVeyStringArray ExtraCategoryNames;
    // Takes the same bits as the new-post request; SendNoDate is meant for edits, and only on
    // hosts that accept a date with them.
    uint8_t DateFlags = 0;
    uint8_t PostStatus = 0;
    QString ProviderText;
    int32_t Number1 = 0;
    QString Slug;
    QString PostPassword;
    QString AuthorId;
    QString PageParentId;
    int32_t PageOrder = 0;
    TJebWPCustomFieldArray CustomFields;
    QString PageTemplate;
    int32_t Number2 = 0;
    int32_t Number3 = 0;
    int32_t Number4 = 0;
    uint8_t Sticky = 0;
    TVeyStringArray ProviderCategoryIds;
    TVeyStringArray ProviderCategoryNames;
    int32_t TimeOffsetMinutes = 0;
    QString Text1;
    QString Text2;
};

// PostId is the id of the new post, which later edit and delete requests need. Look at Status
// first, since a failed call leaves the remaining fields at their defaults unless something filled
// them.
struct TVeyUINewPostResultRec {
    TVeyExecutionStatusRec Status;
    QString PostId;
    QString Permalink;
    TVeyStringArray Categories;
    TVeyStringArray CategoryIds;
    // May remain NoDateTime when no date was obtained, so it must be tested before it is shown or
    // stored.
    TDateTime DatePublished = NoDateTime;
    TJebWPCategoryInfoArray ProviderCategories;
    int32_t Number = 0;
};

// Differs from the new-post result by Done, placed directly after Status. Filling by position
// therefore needs one more value here before PostId.
struct TVeyUIEditPostResultRec {
    TVeyExecutionStatusRec Status;
    bool Done = false;
    QString PostId;
    QString Permalink;
    TVeyStringArray Categories;
    TVeyStringArray CategoryIds;
    TDateTime DatePublished = NoDateTime;
    TJebWPCategoryInfoArray ProviderCategories;
    int32_t Number = 0;
};

struct TVeyUIDeletePostInfoRec {
    QString BlogId;
    QString PostId;
    // Starts as false, so a caller that wants it has to ask for it explicitly.
    bool Publish = false;
    QString ExtraText;
    TVeyStringArray ExtraCategoryIds;
    TVeyStringArray ExtraCategoryNames;
};

// Shared by eight operations through aliases, four directly below and four among the later
// records. An alias is the same type, so functions cannot be overloaded on them, and a new field
// appears in all eight. Done starts false, so a call that ends early does not read as success.
struct TVeyUIDoneResultRec {
    TVeyExecutionStatusRec Status;
    bool Done = false;
};
using TVeyUIDeletePostResultRec = TVeyUIDoneResultRec;
using TVeyUISetTemplateResultRec = TVeyUIDoneResultRec;
using TVeyUIPublishPostResultRec = TVeyUIDoneResultRec;
using TVeyUIPostTrackBackResultRec = TVeyUIDoneResultRec;

struct TVeyUIGetPostInfoRec {
    QString BlogId;
    QString PostId;
    QString Permalink;  // the one the caller knows; used when the answer gives none
    uint8_t PostStatus = 0;
    int32_t Number1 = 0;
    int32_t Number2 = 0;
};

// Contains no post id, because the caller already supplied it in the request. Pair the two when
// results are kept for later.
struct TVeyUIGetPostResultRec {
    TVeyExecutionStatusRec Status;
    QString UserId;
    QString Title;
    QString Description;
    TDateTime DateCreated = NoDateTime;
    TVeyStringArray Categories;
    QString Link;
    QString Permalink;
    QString MoreText;
    // Here 255 means that the host did not tell. Copying it into an edit request leaves the
    // setting of the blog alone, since the request gives the same value that meaning.
    uint8_t AllowPings = 255;
    uint8_t AllowComments = 255;
    QString TextFilter;
    QString Excerpt;
    QString Keywords;
    TVeyStringArray TrackbackURLs;
    uint8_t PostStatus = 0;
    uint8_t Flag = 0;
    QString ProviderText;
    QString Slug;
    QString PostPassword;
    QString AuthorId;
    QString AuthorName;
    QString PageParentId;
    int32_t PageOrder = 0;
    TJebWPCustomFieldArray CustomFields;
    QString PageTemplate;
    uint8_t Sticky = 0;
    uint8_t PlainLineBreaks = 0;
};

// With ContentMember empty the body is read from "content"; with "body" in it, it would be read
// from "body". The field matters for Blogger 1.0 only.
struct TVeyUIGetRecentPostsInfoRec {
    QString BlogId;
    int32_t Count = 0;
    QString ContentMember;  // Blogger 1.0: the member of the body; "content" when empty
    TVeyBlogger2FiltersRec Filters;
    QString Text1;
    int32_t Number1 = 0;
    QString LastSync;
    int32_t Number2 = 0;
};

// One post in a list of recent posts. It carries its own PostId, unlike the result for a single
// post, and has no status, because the enclosing result holds one Status for the whole call.
struct TVeyUIGetRecentPostItemResultRec {
    QString UserId;
    QString PostId;
    QString Title;
    QString Description;
    TDateTime DateCreated = NoDateTime;
    TVeyStringArray Categories;
    TVeyStringArray TextList;
    QString Link;
    QString Permalink;
    QString MoreText;
    uint8_t AllowPings = 255;
    uint8_t AllowComments = 255;
    QString TextFilter;
    QString Excerpt;
    QString Keywords;
    TVeyStringArray TrackbackURLs;
    uint8_t PostStatus = 0;
    QString ProviderText;
    QString Slug;
    QString PostPassword;
    QString AuthorId;
    QString AuthorName;
    QString PageParentId;
    int32_t PageOrder = 0;
    TJebWPCustomFieldArray CustomFields;
    QString PageTemplate;
    uint8_t Sticky = 0;
};
using TVeyUIGetRecentPostItemResultArray = QList<TVeyUIGetRecentPostItemResultRec>;

struct TVeyUIGetRecentPostsResultRec {
    TVeyExecutionStatusRec Status;
    // Applies to the list as a whole, whereas the result for a single post has this field for that
    // post. Pass it along when an item is taken out of the list.
    uint8_t PlainLineBreaks = 0;
    TVeyUIGetRecentPostItemResultArray Items;
};

// The mapper clears Text2 ahead of the call, so nothing placed there beforehand survives. Copy the
// record if an earlier answer is still needed.
struct TVeyUIGetBlogListsResultRec {
    TVeyExecutionStatusRec Status;
    QString Text1;
    QString Text2;  // cleared by the mapper before every blog-list call
    TVeyBloggerGetUsersBlogsItemResultArray Blogs;
};

struct TVeyLumivoTagItemRec {
    QString Text1;
    QString Text2;
    QString Text3;
};
using TVeyLumivoTagItemArray = QList<TVeyLumivoTagItemRec>;

struct TVeyUIGetBlogListCategoriesInfoRec {
    QString BlogId;
    // Setting this changes the address held for the host and not just this request. Leave it empty
    // to keep the address already in use.
    QString BlogURL;  // when set, the mapper makes it the host's blog address
};

// Categories and tags come back in separate lists under one status. Either may be empty without
// the call having failed.
struct TVeyUIGetBlogListCategoriesResultRec {
    TVeyExecutionStatusRec Status;
    QString Text;
    TJebWPCategoryInfoArray Categories;
    TVeyLumivoTagItemArray Tags;
};

struct TVeyUIGetUserInfoInfoRec {
    QString Text;
};

struct TVeyUIGetUserInfoResultRec {
    TVeyExecutionStatusRec Status;
    QString AccountText;
    QString UserId;
    QString FirstName;
    QString LastName;
    QString NickName;
    QString Email;
    QString URL;
    int32_t PersonId = 0;
    // A number and not a bool, so test it against zero instead of comparing it with true, which
    // matches only 1.
    int32_t HasBlog = 0;
    QString Message;
};

struct TVeyUISetUserInfoInfoRec {
    QString UserName;
    QString FirstName;
    QString LastName;
    QString Email;
    int32_t PersonId = 0;
};

struct TVeyUISetUserInfoResultRec {
    // Done is the first field here and Status the second, the reverse of TVeyUIDoneResultRec.
    // Assign the fields by name.
    bool Done = false;
    TVeyExecutionStatusRec Status;
};

struct TVeyUIGetTemplateInfoRec {
    QString BlogId;
    QString TemplateType;
    QString Blogger2TemplateType;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;
    QString Text5;
};

struct TVeyUIGetTemplateResultRec {
    TVeyExecutionStatusRec Status;
    TVeyBlogger2TemplateArray Templates;
    QString Text;
};

// Sends templates in the same array type in which TVeyUIGetTemplateResultRec returns them, so a
// fetched list can be changed and sent back without conversion.
struct TVeyUISetTemplateInfoRec {
    QString BlogId;
    TVeyBlogger2TemplateArray Templates;
};

struct TVeyUIGetTemplatesInfoRec {
    QString BlogId;
    QString Text1;
    QString Text2;
};

struct TVeyUIGetTemplatesResultRec {
    // The templates come before Status in this record, so code that fills or unpacks it by
    // position must expect the list first.
    TVeyBlogger2TemplateArray Templates;
    TVeyExecutionStatusRec Status;
};

struct TVeyUIPublishPostInfoRec {
    QString PostId;
    QString BlogId;
};

struct TVeyUIGetPostCategoriesInfoRec {
    // No blog id is carried; the post id alone has to identify the post. The request that sets the
    // categories carries both.
    QString PostId;
};

using TVeyMTGetPostCategoriesItemResultArray = QList<TVeyMTGetPostCategoriesItemResultRec>;
using TVeyMTGetRecentPostTitlesItemResultArray = QList<TVeyMTGetRecentPostTitlesItemResultRec>;
using TVeyMTGetTrackBackPingsItemResultArray = QList<TVeyMTGetTrackBackPingsItemResultRec>;
using TVeyMTSupportedTextFiltersItemResultArray = QList<TVeyMTSupportedTextFiltersItemResultRec>;

struct TVeyUIGetPostCategoriesResultRec {
    TVeyExecutionStatusRec Status;
    TVeyMTGetPostCategoriesItemResultArray Categories;
};

struct TVeyUISetPostCategoriesInfoRec {
    QString BlogId;
    QString PostId;
    TVeyMTSetPostCategoriesItemArray Categories;
};

struct TVeyUISetPostCategoriesResultRec {
    TVeyExecutionStatusRec Status;
    // The category list stands between Status and Done, so this result cannot be handled as a
    // TVeyUIDoneResultRec.
    TVeyStringArray Categories;
    bool Done = false;
};

struct TVeyUIGetRecentPostTitlesInfoRec {
    QString BlogId;
    // Starts at 0 and not at a useful page size, so the caller should set the wanted number of
    // titles.
    int32_t Count = 0;
};

struct TVeyUIGetRecentPostTitlesResultRec {
    TVeyExecutionStatusRec Status;
    TVeyMTGetRecentPostTitlesItemResultArray Titles;
};

struct TVeyUIGetTrackbackPingsInfoRec {
    QString PostId;
};

struct TVeyUIGetTrackbackPingsResultRec {
    TVeyExecutionStatusRec Status;
    TVeyMTGetTrackBackPingsItemResultArray Pings;
};

struct TVeyUICheckSupportedMethodResultRec {
    TVeyExecutionStatusRec Status;
    // Judge an empty list together with Status: after a failed call it says nothing about what the
    // blog supports.
    TVeyStringArray Methods;
};

struct TVeyUICheckSupportedTextFiltersResultRec {
    TVeyExecutionStatusRec Status;
    TVeyMTSupportedTextFiltersItemResultArray Filters;
};

struct TVeyUIUploadMediaInfoRec {
    QString BlogId;
    TVeyMetaWeblogMediaRec Media;
};

struct TVeyUIUploadMediaResultRec {
    TVeyExecutionStatusRec Status;
    QString URL;
    // Keep this value if the file may have to be removed later; URL is a separate field and no
    // replacement for it.
    QString MediaId;  // what DeleteMedia removes; empty when the blog names none
};

struct TVeyUIWeblogUpdatesPingInfoRec {
    QString BlogName;
    QString BlogURL;
    QString ChangesURL;
    QString RSSURL;
    TVeyStringArray Tags;
};

struct TVeyUIWeblogUpdatesPingResultRec {
    TVeyExecutionStatusRec Status;
    QString Message;
    // Starts as false, so a ping whose answer was never read does not count as accepted.
    bool Accepted = false;
};

struct TVeyUIPostTrackBackRec {
    QString TrackbackURL;
    QString PostURL;
    QString BlogName;
    QString Excerpt;
    QString Title;
};

// ---------------------------------------------------------------------------
// Records of the family operations. Fields are appended, never reordered:
// callers fill these records by position.

struct TVeyUIStatusOnlyResultRec {
    // For operations that return no data, so success or failure has to be read from Status alone.
    TVeyExecutionStatusRec Status;
};

// The three addresses are plain strings in a fixed order: the linking page, the page linked to,
// then the server to call. Exchanging the first two would report the link in the wrong direction,
// and nothing would catch it at compile time.
struct TVeyUIPostPingBackRec {
    QString SourceURL;
    QString TargetURL;
    QString PingBackURL;  // the server that the target page names
};

struct TVeyUIPostPingBackResultRec {
    TVeyExecutionStatusRec Status;
    bool Accepted = false;
    QString Message;
};

// LiveJournal
struct TVeyUICheckFriendsInfoRec {
    // Filled by position as text, Mask, Version. The place of Version varies between the
    // LiveJournal requests: it is last here and first in the friend-editing ones, so check the
    // order for each record.
    QString LastUpdate;
    int32_t Mask = 0;
    int32_t Version = 0;
};
struct TVeyUICheckFriendsResultRec {
    TVeyExecutionStatusRec Status;
    bool New = false;
    // Text, although Count and Total are numbers; convert it before calculating a waiting time.
    QString Interval;
    int32_t Count = 0;
    int32_t Total = 0;
};
// One request carries both groups to set and groups to delete. Leave a list empty when that half
// is not wanted.
struct TVeyUIEditFriendGroupsInfoRec {
    int32_t Version = 0;
    TVeyLJXMLRPCSetArray GroupSets;
    TVeyStringArray DeleteGroups;
};
using TVeyUIEditFriendGroupsResultRec = TVeyUIDoneResultRec;
struct TVeyUIEditFriendsInfoRec {
    int32_t Version = 0;
    TVeyStringArray DeleteFriends;
    TVeyLJXMLRPCAddArray AddFriends;
};
struct TVeyUIEditFriendsResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCAddedArray Added;
};
struct TVeyUIFriendOfResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCFriendOfsArray FriendOfs;
};
struct TVeyUIGetChallengeResultRec {
    TVeyExecutionStatusRec Status;
    QString AuthScheme;
    QString Challenge;
    // Both times come from the clock of the server, so their difference gives the lifetime without
    // trusting the local clock: 1060 and 1000 leave 60 seconds.
    int32_t ExpireTime = 0;
    int32_t ServerTime = 0;
};
struct TVeyUIGetDayCountsResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCGetDayCountsItemResultArray DayCounts;
};
// The two bools are adjacent and both start as false, so the friend-of list and the groups have to
// be requested. An empty list in the result may therefore just mean that it was not asked for.
struct TVeyUIGetFriendsInfoRec {
    int32_t Version = 0;
    bool IncludeFriendOf = false;
    bool IncludeGroups = false;
    int32_t FriendLimit = 0;
};
struct TVeyUIGetFriendsResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCFriendGroupsArray FriendGroups;
    TVeyLJXMLRPCFriendOfsArray FriendOfs;
    TVeyLJXMLRPCFriendOfsArray Friends;
};
struct TVeyUIGetFriendGroupsResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCFriendGroupsArray FriendGroups;
};
struct TVeyUISynchronizeItemsInfoRec {
    QString LastSync;
    int32_t Version = 0;
};
struct TVeyUISynchronizeItemsResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCSyncItemsItemResultArray SyncItems;
    // Count is how many items this answer holds, Total how many there are. With Count 500 and
    // Total 1200 the caller is not finished and has to ask again with a later LastSync.
    int32_t Count = 0;
    int32_t Total = 0;
};
struct TVeyUIConsoleCommandInfoRec {
    TVeyStringArray Commands;
    int32_t Version = 0;
};
struct TVeyUIConsoleCommandResultRec {
    TVeyExecutionStatusRec Status;
    TVeyLJXMLRPCConsoleCommandItemResultArray Results;
};
struct TVeyUISessionExpireInfoRec {
    int32_t Version = 0;
    // An int32_t and not a bool because it is passed on as a number; use 0 or 1. ExpireSessions
    // names single sessions instead.
    int32_t ExpireAll = 0;  // sent as the expire-all flag
    TVeyStringArray ExpireSessions;
};
using TVeyUISessionExpireResultRec = TVeyUIDoneResultRec;
struct TVeyUISessionGenerateInfoRec {
    int32_t Version = 0;
    bool LongSession = false;  // expiration "long", else "short"
    QString IpFixed;
};
struct TVeyUISessionGenerateResultRec {
    TVeyExecutionStatusRec Status;
    QString Session;
};

// Comments (WordPress and Atom)
struct TVeyCommentInfoRec {
    // Treat the id as opaque text. Depending on the host it can be an address or a guid, so
    // converting it to a number would lose it.
    QString CommentId;  // Atom: the comment's URL; RSS: the item's guid
    TDateTime DateCreated = NoDateTime;
    TDateTime DateUpdated = NoDateTime;
    QString PostTitle;
    QString Content;
    QString Link;
    QString Author;
    QString PostId;  // Atom: the post's URL
    QString UserId;
    QString ParentId;
    uint8_t CommentStatus = 0;
    QString AuthorURL;
    QString AuthorEmail;
    QString AuthorIP;
};
using TVeyCommentInfoArray = QList<TVeyCommentInfoRec>;

// Filled by position, FeedURL comes directly after BlogId. The request for the comments of one
// post has PostId and Text there and takes Count after them, so the two value lists are not
// interchangeable.
struct TVeyUIGetCommentsInfoRec {
    QString BlogId;
    QString FeedURL;  // the comment feed of an RSS host
    int32_t Count = 0;
    int32_t Number1 = 0;
    TDateTime Since = NoDateTime;
    QString Text;
    uint8_t CommentStatus = 0;
    // The comparison is strict: with Since at 10:00, a comment from 10:05 is kept and one from
    // exactly 10:00 is not. Set Since as well when using this.
    uint8_t NewerOnly = 0;  // 1: only comments later than Since
};
struct TVeyUIGetCommentsResultRec {
    TVeyExecutionStatusRec Status;
    // Starts at 1, so an answer counts as changed unless the converter says otherwise. With 0, an
    // empty Comments list means nothing new, and comments stored earlier must not be removed
    // because of it.
    uint8_t Changed = 1;  // 0: the feed has not changed since Since
    TDateTime ResponseDate = NoDateTime;
    QString BlogURL;
    TVeyCommentInfoArray Comments;
};
struct TVeyUIGetPostCommentsInfoRec {
    QString BlogId;
    QString PostId;
    QString Text;
    int32_t Count = 0;
    TDateTime Since = NoDateTime;
    uint8_t CommentStatus = 0;
};
using TVeyUIGetPostCommentsResultRec = TVeyUIGetCommentsResultRec;
struct TVeyUIGetCommentCountInfoRec {
    QString BlogId;
    QString PostId;
};
struct TVeyUIGetCommentCountResultRec {
    TVeyExecutionStatusRec Status;
    TJebWPCommentCountInfoArray Counts;
};
struct TVeyUIGetCommentInfoRec {
    QString BlogId;
    QString CommentId;
};
struct TVeyUIGetCommentResultRec {
    TVeyExecutionStatusRec Status;
    TVeyCommentInfoRec Comment;
};
// The id of the new comment is not known yet and comes back in TVeyUINewCommentResultRec. PostId
// says which post receives it.
struct TVeyUINewCommentInfoRec {
    QString BlogId;
    QString PostId;
    TJebWPCommentInfoRec Comment;
};
struct TVeyUINewCommentResultRec {
    TVeyExecutionStatusRec Status;
    QString CommentId;
};
struct TVeyUIEditCommentInfoRec {
    QString BlogId;
    // Decides whether just the status is to be changed. With false the whole Comment is meant, so
    // its other fields must be filled too and not only the id and the status.
    bool StatusOnly = false;
    TJebWPCommentInfoRec Comment;  // carries the comment's id
};
using TVeyUIEditCommentResultRec = TVeyUIDoneResultRec;
struct TVeyUIDeleteCommentInfoRec {
    QString BlogId;
    QString CommentId;
};
using TVeyUIDeleteCommentResultRec = TVeyUIDoneResultRec;

// WordPress authors and categories
struct TVeyUIGetAuthorsInfoRec {
    QString BlogId;
};
struct TVeyUIGetAuthorsResultRec {
    TVeyExecutionStatusRec Status;
    TJebWPAuthorInfoArray Authors;
};
struct TVeyUINewCategoryInfoRec {
    QString BlogId;
    TJebWPNewCategoryInfoRec Category;
};
struct TVeyUINewCategoryResultRec {
    TVeyExecutionStatusRec Status;
    QString CategoryId;
};

// Logins with a token (Douban, Facebook)
struct TVeyUILoginInfoRec {
    QString Text1;
    QString Text2;
    // The order counts because the record is filled by position; the address goes in third, after
    // the two other texts.
    QString Text3;  // the final address of the login dialog
};
// The meaning of the four texts depends on the service, so code must know which login it ran
// before reading them. Text4 holds a secret for Douban and should not be logged.
struct TVeyUILoginResultRec {
    TVeyExecutionStatusRec Status;
    QString Text1;
    QString Text2;
    QString Text3;
    QString Text4;  // Douban: the access token's secret
};

// Hosted web-diary service
struct TVeyUIGetAlertCountInfoRec {
    int32_t Number1 = 0;
    int32_t Number2 = 0;
};
struct TVeyUIMoreAlertInfoRec {
    QString Text;  // the message
    QString URL;
    uint8_t Position = 0;
    // The byte cannot hold -1, so a test against -1 is always false: the stored 255 is promoted to
    // int 255. Compare with 255, and expect IconURL to matter only then.
    uint8_t Type = 0;  // 255: the service's -1, the only type with an icon
    int32_t Color1 = 0;
    int32_t Color2 = 0;
    int32_t Width = 0;
    QString IconURL;
};
using TVeyUIMoreAlertInfoArray = QList<TVeyUIMoreAlertInfoRec>;
// Holds one alert in its own fields and further ones in MoreAlerts. Count is a separate number, so
// do not use it as the size of that list.
struct TVeyUIGetAlertCountResultRec {
    TVeyExecutionStatusRec Status;
    int32_t Count = 0;
    QString Message;
    QString URL;
    TVeyUIMoreAlertInfoArray MoreAlerts;
};
struct TVeyUIGetFirstAlertResultRec {
    TVeyExecutionStatusRec Status;
    QString Message;
    QString URL;
};
// Keeps the reply of the service whole in Answer, next to Status. Read Answer only after Status
// shows that the call itself went through.
struct TVeyUISignUpResultRec {
    TVeyExecutionStatusRec Status;
    TKibAccountSignUpReturnInfoRec Answer;
};
// Built like the sign-up result but with a different Answer type, so the two cannot be exchanged
// by mistake.
struct TVeyUICreateBlogResultRec {
    TVeyExecutionStatusRec Status;
    TKibAccountCreateBlogReturnInfoRec Answer;
};
using TVeyUISignUpInfoRec = TKibAccountSignUpInfoRec;
using TVeyUICreateBlogInfoRec = TKibAccountCreateBlogInfoRec;
