// Conversions of Atom, AtomPub and RSS that are not built yet: they answer "not supported".
#include "VeyConvertLater.h"

VEY_LATER_NOREQ(AtomGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(AtomGetRecentPosts, TVeyUIGetRecentPostsInfoRec, TVeyUIGetRecentPostsResultRec)
VEY_LATER(AtomNewPost, TVeyUINewPostInfoRec, TVeyUINewPostResultRec)
VEY_LATER(AtomEditPost, TVeyUIEditPostInfoRec, TVeyUIEditPostResultRec)
VEY_LATER(AtomDeletePost, TVeyUIDeletePostInfoRec, TVeyUIDeletePostResultRec)
VEY_LATER(AtomGetPost, TVeyUIGetPostInfoRec, TVeyUIGetPostResultRec)
VEY_LATER(AtomGetComments, TVeyUIGetCommentsInfoRec, TVeyUIGetCommentsResultRec)
VEY_LATER(AtomGetComment, TVeyUIGetCommentInfoRec, TVeyUIGetCommentResultRec)
VEY_LATER(AtomGetPostComments, TVeyUIGetPostCommentsInfoRec, TVeyUIGetPostCommentsResultRec)
VEY_LATER(AtomNewComment, TVeyUINewCommentInfoRec, TVeyUINewCommentResultRec)
VEY_LATER(AtomDeleteComment, TVeyUIDeleteCommentInfoRec, TVeyUIDeleteCommentResultRec)
VEY_LATER_NOREQ(AtomPubGetUsersBlogs, TVeyUIGetBlogListsResultRec)
VEY_LATER(AtomPubUploadMedia, TVeyUIUploadMediaInfoRec, TVeyUIUploadMediaResultRec)
void TVeyConvertBlogApi::RSSGetComments(TVeyUIGetCommentsInfoRec,
                                        TVeyUIGetCommentsResultRec& result) {
    SetUnsupported(result.Status);
}
