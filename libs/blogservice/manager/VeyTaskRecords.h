#pragma once

// Records that stay inside the blog library: what the registry writes for
// the queues and the task records that the dispatcher hands to the tasks.

#include "VeyBlogManagerRecords.h"

#include <QList>
#include <QString>
#include <cstdint>

// ---------------------------------------------------------- registry output

struct TVeyNetGetBlogListsRec {
    TVeyTaskActionRec Header;
    int32_t SubTaskID = -1;  // -1: the same request is in flight
    TVeyBlogInfoRec Blog;
    QString BlogURL;
};

struct TVeyPostInfoRec {
    int32_t ArticleID = 0;
    uint8_t EditorKind = 0;
    TKibPostBlogListInfoArray Blogs;
};
using TVeyPostInfoArray = QList<TVeyPostInfoRec>;

struct TVeyNetPublishPostRec {
    TVeyTaskActionRec Header;
    TVeyPostInfoArray Posts;
};

struct TVeyNetDeleteInfoRec {
    TKibDBPostInfoRec Post;
    int32_t SubTaskID = 0;
};
using TVeyNetDeleteInfoArray = QList<TVeyNetDeleteInfoRec>;

struct TVeyNetDeletePostRec {
    TVeyTaskActionRec Header;
    TVeyNetDeleteInfoArray Posts;
};

struct TVeyNetGetInfoRec {
    int32_t PostID = 0;
    int32_t SubTaskID = 0;
};
using TVeyNetGetInfoArray = QList<TVeyNetGetInfoRec>;

struct TVeyNetGetPostRec {
    TVeyTaskActionRec Header;
    TVeyNetGetInfoArray Posts;
    TVeyStringArray PostKeys;  // same index as Posts
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t Option3 = 0;
    uint8_t Option4 = 0;
};

// Parts of a blog's import.
constexpr uint8_t VeyImportPartPosts = 0;
constexpr uint8_t VeyImportPartPages = 1;
constexpr uint8_t VeyImportPartComments = 2;

struct TVeyNetMigrateBlogListRec {
    int32_t BlogID = 0;
    int32_t SecondID = 0;
    int32_t SubTaskID = 0;
    uint8_t Part = VeyImportPartPosts;
};
using TVeyNetMigrateBlogListArray = QList<TVeyNetMigrateBlogListRec>;

struct TVeyNetImportPostRec {
    TVeyTaskActionRec Header;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t RePublish = 0;
    uint8_t Option4 = 0;
    uint8_t Option5 = 0;
    uint8_t Option6 = 0;
    uint8_t Option7 = 0;
    int32_t PostLimit = -1;
    int32_t PageLimit = -1;
    int32_t CommentLimit = -1;
    TVeyNetMigrateBlogListArray Blogs;
};

// ------------------------------------------------------------- task records
// The post, import and upload records carry what the queues and the
// submissions need; the blog task's own fields join them with the tasks.

struct TVeyTaskNewPostRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    TKibPostBlogListInfoRec Blog;
};

struct TVeyTaskEditPostRec {
    TVeyTaskActionRec Header;
    int32_t ArticleID = 0;
    TKibPostBlogListInfoRec Blog;
};

struct TVeyTaskImportPostInfoRec {
    TVeyTaskActionRec Header;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t Option4 = 0;
    uint8_t Option5 = 0;
    uint8_t Option6 = 0;
    uint8_t Option7 = 0;
    int32_t Limit = 0;  // 0 was turned into 32767
    int32_t BlogID = 0;
    int32_t SecondID = 0;
    uint8_t ItemKind = 0;
};

struct TVeyTaskUploadMediaFileRec {
    TVeyTaskActionRec Header;
    TVeyBlogInfoRec Blog;
    QString FilePath;
    QString FileName;
    TVeyBlogPhotoRec Photo;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    uint8_t Option = 0;
};

struct TVeyPingURLRec {
    QString PingURL;
    QString TargetPage;
    // 0 pingback to the server, 1 trackback to the address, 2 and 3 the same
    // with the address found on the target page.
    uint8_t Kind = 0;
};

struct TVeyPingInfoRec {
    QList<TVeyPingURLRec> URLs;
    QString PostURL;
    QString BlogName;
    QString PostTitle;
    QString PostExcerpt;
};
using TVeyPingInfoArray = QList<TVeyPingInfoRec>;

struct TVeyTaskURLPingRec {
    TVeyTaskActionRec Header;
    TVeyPingInfoArray Posts;
};
