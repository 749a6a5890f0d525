#pragma once

// One blog's publishing record of an article, as the article task, the
// database task layer and the blog library exchange it.

#include "DateTime.h"
#include "VeyBlogApiRecords.h"

#include <QList>
#include <QString>
#include <cstdint>

// The blog signature chosen for the post (the layout of the blog manager's
// signature record, which cannot be included beside the blog-list domain).
struct TJovPostSignatureRec {
    int32_t Value1 = 0;
    QString Text1;
    QString Text2;
    QString Text3;
    int32_t Value2 = 0;
    QString Text4;
};

struct TKibPageInfoRec {
    int32_t ParentId = 0;
    QString Text1;
    QString Text2;
};

// One category of a blog. CategoryId is the server's id; Id the store's (0
// for a category the store does not hold yet).
struct TJovBlogCategoryRec {
    QString CategoryId;
    QString Name;
    int32_t Id = 0;
    QString Text3{};
    int32_t BlogId = 0;
};
using TJovBlogCategoryArray = QList<TJovBlogCategoryRec>;

struct TVeyBlogLabelRec {
    QString Name;
};
using TVeyBlogLabelArray = QList<TVeyBlogLabelRec>;

struct TJovTrackBackPingURLRec {
    QString Address;
};
using TJovTrackBackPingURLArray = QList<TJovTrackBackPingURLRec>;

// A visitor's comment on one of the user's posts.
struct TVeyIncomingCommentRec {
    int32_t CommentId = 0;  // the comment's row
    QString ServerCommentId;
    QString ServerCommentIdHash;
    QString Title;
    QString Author;
    TDateTime CommentDate = NoDateTime;
    QString Content;  // HTML as the blog sent it
    QString CommentLink;
    int32_t PostId = 0;  // the post-property row
    bool IsRead = false;
};
using TVeyIncomingCommentArray = QList<TVeyIncomingCommentRec>;

// Defaults are those of a new record, except PostDateTime (now).
struct TJovPostPropertyInfoRec {
    int32_t ArticleId = 0;
    QString Title;            // where the record stands for a page
    int32_t ArticleType = 0;  // where the record stands for a page
    int32_t BlogId = 0;
    int32_t PostPropertyId = 0;  // 0: not stored yet
    QString PostId;              // the id the blog service gave
    uint8_t PostType = 0;
    QString Guid;
    bool PublishFlag = true;
    bool PingFlag = true;
    TDateTime PostDateTime = NoDateTime;
    QString Permalink;
    QString PostText2;
    int32_t Order = 0;
    TKibPageInfoRec PageInfo;
    TKibPageTemplateRec PageTemplate;
    int16_t PostStatus = -1;
    TJovBlogCategoryArray Categories;
    TVeyBlogLabelArray Labels;
    TJovTrackBackPingURLArray TrackBackPingURLs;
    TVeyIncomingCommentArray IncomingComments;
    TJovPostSignatureRec Signature;
    QString ReservedText;
};
using TJovPostPropertiesArray = QList<TJovPostPropertyInfoRec>;

// The post-property save that inserts or updates by article and blog.
inline constexpr uint8_t kPostPropertySaveStore = 2;
