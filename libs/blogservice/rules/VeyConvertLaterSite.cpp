// Conversions of the custom blog API front that are not built yet: they answer "not supported".
#include "VeyConvertLater.h"

VEY_LATER_NOREQ(CBAGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(CBAGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(CBANewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(CBAEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(CBADeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(CBAGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(CBANewMediaObject, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)
VEY_LATER(CBAGetCategories, TVeyUIGetBlogListCategoriesInfoRec,
          TVeyUIGetBlogListCategoriesResultRec)
VEY_LATER(CBAGetTemplate, TVeyUIGetTemplateInfoRec, TVeyUIGetTemplateResultRec)
VEY_LATER(CBANewCategory, TVeyUINewCategoryInfoRec, TVeyUINewCategoryResultRec)
