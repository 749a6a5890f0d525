#pragma once

// Records of the Blogger 2.0 calls of the XML-RPC blog client.

#include "VeyBlogApiRecords.h"

struct TVeyBlogger2LoginRec {
    QString UserName;
    QString Password;
    QString AppKey;
    QString ClientId;  // carried, not sent
    QString Token;     // carried, not sent
};

struct TVeyBlogger2PostOptionsRec {
    TVeyStringArray Categories;
    QString Title;  // empty: no title and no options are sent
    QString PermalinkURL;
    QString RelatedURL;
    QString ConvertLineBreaks;
};

struct TVeyBlogger2PostRec {
    QString PostId;
    QString BlogId;
    QString Body;
    TDateTime DateCreated = NoDateTime;
    TVeyBlogger2PostOptionsRec Options;
};
using TVeyBlogger2PostArray = QList<TVeyBlogger2PostRec>;

struct TVeyBlogger2FiltersRec {
    TDateTime StartDate = 0;  // 0: not set
    TDateTime EndDate = 0;
    TDateTime OnDate = 0;
    QString FirstPostId;
    QString LastPostId;
    int32_t RangeStart = 0;
    int32_t RangeEnd = 0;
    QString PostId;
    TVeyStringArray PostIds;
    bool ReturnAllPosts = false;
    bool IncludeDraftPosts = false;
    bool IncludeFuturePosts = false;
    int32_t NumberOfPosts = 0;
    bool ReturnOnlyPostIds = false;
};

struct TVeyBlogger2BlogRec {
    QString BlogId;
    QString URL;
    QString BlogName;
};
using TVeyBlogger2BlogArray = QList<TVeyBlogger2BlogRec>;

struct TVeyBlogger2TemplateRec {
    QString Id;
    QString Name;
    QString Body;
    QString Type;
};
using TVeyBlogger2TemplateArray = QList<TVeyBlogger2TemplateRec>;

struct TVeyBlogger2UserRec {
    QString UserName;
    QString FirstName;
    QString LastName;
    QString EMail;
    int32_t PersonId = 0;
};

struct TVeyBlogger2EditPostRec {
    TVeyBlogger2LoginRec Login;
    TVeyBlogger2PostRec Post;
    bool Publish = false;
};
using TVeyBlogger2NewPostRec = TVeyBlogger2EditPostRec;
using TVeyBlogger2DeletePostRec = TVeyBlogger2EditPostRec;

struct TVeyBlogger2GetPostRec {
    TVeyBlogger2LoginRec Login;
    TVeyBlogger2PostRec Post;
};

struct TVeyBlogger2GetPostsRec {
    TVeyBlogger2LoginRec Login;
    QString BlogId;
    TVeyBlogger2FiltersRec Filters;
};

struct TVeyBlogger2GetBlogsRec {
    TVeyBlogger2LoginRec Login;
};
using TVeyBlogger2GetUserInfoRec = TVeyBlogger2GetBlogsRec;

struct TVeyBlogger2GetTemplateRec {
    TVeyBlogger2LoginRec Login;
    QString BlogId;
    QString TemplateType;
};

struct TVeyBlogger2GetTemplatesRec {
    TVeyBlogger2LoginRec Login;
    QString BlogId;
};
using TVeyBlogger2GetBlogCategoriesRec = TVeyBlogger2GetTemplatesRec;

struct TVeyBlogger2SetTemplateRec {
    TVeyBlogger2LoginRec Login;
    QString BlogId;
    TVeyBlogger2TemplateArray Templates;
};

struct TVeyBlogger2SetUserInfoRec {
    TVeyBlogger2LoginRec Login;
    TVeyBlogger2UserRec User;
};

struct TVeyBlogger2SetBlogCategoriesRec {
    TVeyBlogger2LoginRec Login;
    QString BlogId;
    TVeyStringArray Categories;
};

struct TVeyBlogger2PublishRec {
    TVeyBlogger2LoginRec Login;
    QString PostId;
};

struct TVeyBlogger2GetPostResultRec {
    TVeyBlogger2PostRec Post;
};
struct TVeyBlogger2GetPostsResultRec {
    TVeyBlogger2PostArray Posts;
};
struct TVeyBlogger2NewPostResultRec {
    QString PostId;
};
struct TVeyBlogger2GetBlogsResultRec {
    TVeyBlogger2BlogArray Blogs;
};
struct TVeyBlogger2GetTemplateResultRec {
    TVeyBlogger2TemplateArray Templates;
};
struct TVeyBlogger2GetTemplatesResultRec {
    TVeyBlogger2TemplateArray Templates;
};
struct TVeyBlogger2GetUserInfoResultRec {
    TVeyBlogger2UserRec User;
};
struct TVeyBlogger2GetBlogCategoriesResultRec {
    TVeyStringArray Categories;
};
struct TVeyBlogger2SetBlogCategoriesResultRec {
    TVeyStringArray Categories;
};
