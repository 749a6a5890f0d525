#pragma once

// Records of the b2 and XOOPS calls, the update pings, trackback and
// pingback of the XML-RPC blog client.

#include "VeyBlogApiRecords.h"

// ------------------------------------------------------------------ b2

struct TVeyB2GetCategoriesRec {
    QString BlogId;
    QString UserName;
    QString Password;
};

struct TVeyB2GetCategoriesItemResultRec {
    QString CategoryId;
    QString CategoryName;
};
using TVeyB2GetCategoriesItemResultArray = QList<TVeyB2GetCategoriesItemResultRec>;

struct TVeyB2GetCategoriesResultRec {
    TVeyB2GetCategoriesItemResultArray Categories;
};

// ---------------------------------------------------------------- XOOPS

struct TVeyXoopsContentRec {
    QString Categories;
    QString Title;
    QString HomeText;
    QString MoreText;
};

struct TVeyXoopsEditPostRec {
    QString PostId;
    QString UserName;
    QString Password;
    TVeyXoopsContentRec Content;
    bool Publish = false;
};

struct TVeyXoopsNewPostRec {
    QString BlogId;
    QString UserName;
    QString Password;
    TVeyXoopsContentRec Content;
    bool Publish = false;
};

struct TVeyXoopsDeletePostRec {
    QString AppKey;
    QString PostId;
    QString UserName;
    QString Password;
    bool Publish = false;
};

struct TVeyXoopsGetPostRec {
    QString PostId;
    QString UserName;
    QString Password;
};

struct TVeyXoopsGetRecentPostsRec {
    QString BlogId;
    QString UserName;
    QString Password;
    int32_t NumberOfPosts = 0;
};

struct TVeyXoopsGetCategoriesRec {
    QString BlogId;
    QString UserName;
    QString Password;
};

struct TVeyXoopsGetPostResultRec {
    QString Link;
    QString Permalink;
    QString UserId;
    QString MoreText;
    QString HomeText;
    QString PostId;
    QString Title;
    TDateTime DateCreated = NoDateTime;
};
using TVeyXoopsGetRecentPostsItemResultRec = TVeyXoopsGetPostResultRec;
using TVeyXoopsGetRecentPostsItemResultArray = QList<TVeyXoopsGetRecentPostsItemResultRec>;

struct TVeyXoopsGetRecentPostsResultRec {
    TVeyXoopsGetRecentPostsItemResultArray Posts;
};

struct TVeyXoopsGetCategoriesItemResultRec {
    QString CategoryId;
    QString CategoryName;
    QString ParentId;
};
using TVeyXoopsGetCategoriesItemResultArray = QList<TVeyXoopsGetCategoriesItemResultRec>;

struct TVeyXoopsGetCategoriesResultRec {
    TVeyXoopsGetCategoriesItemResultArray Categories;
};

struct TVeyXoopsNewPostResultRec {
    QString PostId;
};

// ------------------------------------- update pings, trackback, pingback

struct TVeyWeblogUpdatesPingRec {
    QString WeblogName;
    QString WeblogURL;
    QString ChangesURL;
    QString FeedURL;
    TVeyStringArray Tags;
};

struct TVeyWeblogUpdatesPingResultRec {
    bool Accepted = false;
    QString Message;
};

struct TVeyPostTrackBackRec {
    QString TrackBackURL;
    QString PostURL;
    QString BlogName;
    QString Excerpt;
    QString Title;
};

struct TVeyPostPingBackRec {
    QString SourceURL;
    QString TargetURL;
};

struct TVeyPostPingBackResultRec {
    bool Accepted = false;
    QString Message;
};
