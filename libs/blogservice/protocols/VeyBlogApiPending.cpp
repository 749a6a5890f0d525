#include "VeyBlogApi.h"

// Operations of the families that are not built yet.

void TVeyBlogApi::DownloadFileA(const QString& url, QString& localFileName) {
    UnsupportedOperation();
}

void TVeyBlogApi::DownloadFileB(const QString& url, QIODevice* stream) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2EditPost(TVeyBlogger2EditPostRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetPost(TVeyBlogger2GetPostRec request,
                                  TVeyBlogger2GetPostResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2NewPost(TVeyBlogger2NewPostRec request,
                                  TVeyBlogger2NewPostResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2DeletePost(TVeyBlogger2DeletePostRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetPosts(TVeyBlogger2GetPostsRec request,
                                   TVeyBlogger2GetPostsResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetBlogs(TVeyBlogger2GetBlogsRec request,
                                   TVeyBlogger2GetBlogsResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetTemplate(TVeyBlogger2GetTemplateRec request,
                                      TVeyBlogger2GetTemplateResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2SetTemplate(TVeyBlogger2SetTemplateRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetTemplates(TVeyBlogger2GetTemplatesRec request,
                                       TVeyBlogger2GetTemplatesResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetUserInfo(TVeyBlogger2GetUserInfoRec request,
                                      TVeyBlogger2GetUserInfoResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2SetUserInfo(TVeyBlogger2SetUserInfoRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2GetBlogCategories(TVeyBlogger2GetBlogCategoriesRec request,
                                            TVeyBlogger2GetBlogCategoriesResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2SetBlogCategories(TVeyBlogger2SetBlogCategoriesRec request,
                                            TVeyBlogger2SetBlogCategoriesResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::Blogger2Publish(TVeyBlogger2PublishRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::B2GetCategories(TVeyB2GetCategoriesRec request,
                                  TVeyB2GetCategoriesResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::XoopsEditPost(TVeyXoopsEditPostRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::XoopsGetPost(TVeyXoopsGetPostRec request, TVeyXoopsGetPostResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::XoopsGetRecentPosts(TVeyXoopsGetRecentPostsRec request,
                                      TVeyXoopsGetRecentPostsResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::XoopsDeletePost(TVeyXoopsDeletePostRec request, bool& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::XoopsNewPost(TVeyXoopsNewPostRec request, TVeyXoopsNewPostResultRec& result) {
    UnsupportedOperation();
}

void TVeyBlogApi::XoopsGetCategories(TVeyXoopsGetCategoriesRec request,
                                     TVeyXoopsGetCategoriesResultRec& result) {
    UnsupportedOperation();
}
