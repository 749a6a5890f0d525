// The Facebook conversions: the user is one blog whose posts are the notes.
// Requests carry the host's access token.
#include "KibFaceBookApiClass.h"
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

namespace {

TKibFBPostInfoRec NoteOf(const QString& title, const QString& content, uint8_t postStatus,
                         TDateTime created) {
    TKibFBPostInfoRec note;
    note.Subject = title;
    note.Message = content;
    note.Draft = postStatus;
    note.CreatedTime = created;
    return note;
}

}  // namespace

void TVeyConvertBlogApi::FBPrepareLogin(TVeyHostRec host, TVeyUILoginResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::General);
    TKibFBPrepareLoginResultRec answer;
    client->FBGetLoginURL(answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Text1.clear();
    result.Text2.clear();
    result.Text3 = answer.LoginURL;
}

void TVeyConvertBlogApi::FBLogin(TVeyHostRec host, TVeyUILoginInfoRec request,
                                 TVeyUILoginResultRec& result) {
    TKibFBLoginResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBTokenFromURL, {request.Text3}, answer,
        result.Status);
    if (!result.Status.Success)
        return;
    result.Text1.clear();
    result.Text2.clear();
    result.Text3 = answer.AccessToken;
    result.Text4.clear();
}

void TVeyConvertBlogApi::FBGetUsersBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::General);
    TKibFBGetUserBlogResultRec user;
    client->FBGetUserBlog({host.AccessToken}, user);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    TVeyBloggerGetUsersBlogsItemResultRec blog;
    blog.BlogId = user.UserId;
    blog.BlogName = user.UserName;
    blog.URL = user.Link;
    result.Blogs = {blog};
    result.Text1 = user.UserId;
    result.Text2 =
        QStringLiteral("https://") + FaceBookSettings().WebHost + QStringLiteral("/favicon.ico");
}

void TVeyConvertBlogApi::FBGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                   TVeyUIGetPostResultRec& result) {
    TKibFBGetPostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBGetPost, {request.PostId, host.AccessToken},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Title = answer.Note.Subject;
    result.Description = answer.Note.Message;
    result.DateCreated = answer.Note.CreatedTime;
    result.Permalink = answer.Note.NoteURL;
    result.PostStatus = answer.Note.Draft;
}

void TVeyConvertBlogApi::FBGetRecentPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                          TVeyUIGetRecentPostsResultRec& result) {
    TKibFBGetRecentPostsResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBGetRecentPosts,
        {request.BlogId, request.Count, host.AccessToken}, answer, result.Status);
    if (!result.Status.Success)
        return;
    for (const TKibFBPostInfoRec& note : answer.Notes) {
        TVeyUIGetRecentPostItemResultRec item;
        item.PostId = note.NoteId;
        item.Title = note.Subject;
        item.Description = note.Message;
        item.DateCreated = note.CreatedTime;
        item.Permalink = note.NoteURL;
        item.PostStatus = note.Draft;
        result.Items << item;
    }
}

void TVeyConvertBlogApi::FBNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                   TVeyUINewPostResultRec& result) {
    TKibFBNewPostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBNewPost,
        {request.BlogId, host.AccessToken,
         NoteOf(request.Title, request.Content, request.PostStatus, request.DateCreated)},
        answer, result.Status);
    if (result.Status.Success)
        result.PostId = answer.NoteId;
}

void TVeyConvertBlogApi::FBEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                    TVeyUIEditPostResultRec& result) {
    result.Done = false;
    TKibFBEditPostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBEditPost,
        {request.BlogId, request.PostId, host.AccessToken,
         NoteOf(request.Title, request.Content, request.PostStatus, request.DateCreated)},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = answer.Success;
    result.PostId = request.PostId;
    result.Permalink = request.Permalink;
}

void TVeyConvertBlogApi::FBDeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                      TVeyUIDeletePostResultRec& result) {
    result.Done = false;
    TKibFBDeletePostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBDeletePost,
        {request.BlogId, request.PostId, host.AccessToken}, answer, result.Status);
    if (result.Status.Success)
        result.Done = answer.Success;
}

void TVeyConvertBlogApi::FBUploadMedia(TVeyHostRec host, TVeyUIUploadMediaInfoRec request,
                                       TVeyUIUploadMediaResultRec& result) {
    TKibFBUploadMediaResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::FBUploadMedia,
        {request.BlogId, host.AccessToken, request.Media.Name, request.Media.MimeType,
         request.Media.FilePath},
        answer, result.Status);
    if (result.Status.Success)
        result.URL = answer.URL;
}
