#pragma once

// What every open form hears of a finished publish (message 4541).

#include "IKibRoTaskError.h"
#include "VeyBlogManagerRecords.h"

#include <cstdint>

inline constexpr unsigned WM_KIB_MAIN_REFRESH_MY_ARTICLES = 2275;
inline constexpr unsigned WM_KIB_ARTICLE_PUBLISHED_NOTICE = 4541;

struct TVeyPublishBlogCompleteRec {
    TKibTaskStatusInfoRec Status;
    uint16_t Kind = 0;  // 10 published, 11 updated, 160 and 161 failed or cancelled
    int32_t ArticleId = 0;
    int32_t BlogId = 0;
    int32_t Value = 0;
    uint8_t Flag = 0;
    QString Permalink;
    uint8_t PingsFollow = 0;
    TVeyCategoryArray Categories;
    QString Slug;
    TDateTime PostDate = NoDateTime;
};
