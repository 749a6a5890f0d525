#pragma once

// The records that the custom blog API front and the per-site providers
// exchange. Texts are plain; dates are local time (-70000.0: none). The
// provider's AllowPings and AllowComments bytes: 0 not given, 1 allowed,
// 2 refused.

#include "DateTime.h"
#include "JebLibTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct TVeyCBACustomHostInfoRec {
    int32_t TaskId = 0;
    int32_t TaskRef = 0;
    int32_t HostId = 0;
    int32_t HostKind = 0;
    int32_t BlogValue = 0;
    QString UserName;
    QString Password;
    QString HostName;
    int32_t Port = 0;
    QString Path;
    uint8_t SSL = 0;
    QString BlogURL;
};

struct TVeyCBAPostInfoRec {
    QString Title;
    QString Content;
    QString PostId;
    TDateTime DateCreated = NoDateTime;
    QString MoreText;
    QString Excerpt;
    QString Link;
    QString UserId;
    QString Keywords;
    QString FirstCategory;
    QString FirstCategoryId;
    QString FirstExtraCategoryId;
    QString FirstExtraCategoryName;
    QStringList Categories;
    QStringList CategoryIds;
    uint8_t AllowPings = 0;
    uint8_t AllowComments = 0;
    uint8_t PostStatus = 0;  // on reading: 0 publish, 1 draft, 2 private
    QString PostPassword;
    QString ExtraText;
    QStringList ExtraCategoryIds;
    QStringList ExtraCategoryNames;
};
using TVeyCBAPostInfoArray = QList<TVeyCBAPostInfoRec>;

struct TVeyCBAGetCategoriesItemResultRec {
    QString Name;
    QString Description;
    QString URL;
    QString CategoryId;
    QString ParentId;
    int32_t Number = 0;
};
using TVeyCBAGetCategoriesItemResultArray = QList<TVeyCBAGetCategoriesItemResultRec>;

struct TVeyCBANewPostInfoRec {
    QString BlogId;
    int32_t Number = 0;
    TVeyCBAPostInfoRec Post;
    uint8_t PostStatus = 0;
};

struct TVeyCBAEditPostInfoRec {
    QString BlogId;
    QString PostId;
    TVeyCBAPostInfoRec Post;
    uint8_t PostStatus = 0;
};

struct TVeyCBANewPostResultRec {
    QString PostId;
    QString Permalink;
    TDateTime DatePublished = NoDateTime;
    TVeyCBAGetCategoriesItemResultArray Categories;
};

struct TVeyCBAEditPostResultRec {
    bool Done = false;
    QString PostId;
    QString Permalink;
    TDateTime DatePublished = NoDateTime;
    TVeyCBAGetCategoriesItemResultArray Categories;
};

struct TVeyCBAGetCategoriesInfoRec {
    QString BlogId;
    QString Text;
};

struct TVeyCBAGetCategoriesResultRec {
    QString Text;
    TVeyCBAGetCategoriesItemResultArray Categories;
};

struct TVeyCBAGetUsersBlogsItemResultRec {
    QString BlogId;
    QString BlogName;
    QString URL;
    QStringList Tags;
    QString ExtraText;
};
using TVeyCBAGetUsersBlogsItemResultArray = QList<TVeyCBAGetUsersBlogsItemResultRec>;

struct TVeyCBAGetUsersBlogsResultRec {
    QString Text1;
    QString Text2;
    TVeyCBAGetUsersBlogsItemResultArray Blogs;
};

struct TVeyCBAGetRecentPostsInfoRec {
    QString BlogId;
    int32_t Count = 0;
};

struct TVeyCBAGetRecentPostsResultRec {
    TVeyCBAPostInfoArray Posts;
};

struct TVeyCBAGetPostInfoRec {
    QString BlogId;
    QString PostId;
    QString Permalink;
    uint8_t PostStatus = 0;
    int32_t Number1 = 0;
    int32_t Number2 = 0;
};

struct TVeyCBAGetPostResultRec {
    TVeyCBAPostInfoRec Post;
};

struct TVeyCBADeletePostInfoRec {
    QString BlogId;
    QString PostId;
    QString FirstExtraCategoryId;
    QString FirstExtraCategoryName;
    QString ExtraText;
    uint8_t Publish = 0;
};

struct TVeyCBAMediaRec {
    QString FileName;
    QString MimeType;
    QString LocalFile;
};

struct TVeyCBANewMediaObjectInfoRec {
    QString BlogId;
    TVeyCBAMediaRec Media;
};

struct TVeyCBANewMediaObjectResultRec {
    QString URL;
};

struct TVeyCBANewCategoryInfoRec {
    QString BlogId;
    QString ParentId;
    QString Name;
};

struct TVeyCBANewCategoryResultRec {
    TVeyExecutionStatusRec Status;
    TVeyCBAGetCategoriesItemResultRec Category;
};

// A template download: HostId also picks the page fixes of its site.
struct TVeyCBAGetTemplateInfoRec {
    int32_t HostId = 0;
    QString UserName;
    QString Password;
    QString PageURL;
    QString Title;    // the test draft's title
    QString Content;  // the test draft's body
    QString Folder;   // where the template goes
    QString Text4;
};

struct TVeyCBAGetTemplateResultRec {
    QString Template;  // the folder that holds index.htm
};
