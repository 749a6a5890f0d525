// The Douban conversions: the user's notes are one blog whose posts are the
// notes. Requests carry the host's access token and its secret.
#include "VeyBlogApi.h"
#include "VeyConvertBlogApi.h"

using namespace KibDouban;

namespace {

// Any status but "publish" keeps the note to its writer.
TKibDBPostInfoRec NoteOf(const QString& title, const QString& content, uint8_t postStatus) {
    TKibDBPostInfoRec note;
    note.Title = title;
    note.Content = content;
    note.Privacy = postStatus;
    note.CanReply = true;
    return note;
}

uint8_t PostStatusOf(const TKibDBPostInfoRec& note) {
    return note.Privacy == 2 ? 2 : 0;
}

}  // namespace

void TVeyConvertBlogApi::DBPrepareLogin(TVeyHostRec host, TVeyUILoginResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::General);
    TKibDBPrepareLoginResultRec answer;
    client->DBPrepareLogin(answer);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Text1 = answer.RequestToken;
    result.Text2 = answer.RequestTokenSecret;
    result.Text3 = answer.AuthorizationURL;
}

void TVeyConvertBlogApi::DBLogin(TVeyHostRec host, TVeyUILoginInfoRec request,
                                 TVeyUILoginResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::General);
    TKibDBLoginResultRec login;
    client->DBLogin({request.Text1, request.Text2}, login);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    result.Text1 = login.UserId;
    result.Text3 = login.AccessToken;
    result.Text4 = login.AccessTokenSecret;
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::General);
    TKibDBGetUserInfoResultRec info;
    client->DBGetUserInfo({login.UserId, login.AccessToken, login.AccessTokenSecret}, info);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Text2 = info.Uid;
}

void TVeyConvertBlogApi::DBGetUsersBlogs(TVeyHostRec host, TVeyUIGetBlogListsResultRec& result) {
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::General);
    TKibDBGetUserBlogResultRec user;
    client->DBGetUserBlog({host.AccessToken, host.TokenSecret}, user);
    CopyExecutionStatus(*client, result.Status);
    if (!result.Status.Success)
        return;
    TVeyBloggerGetUsersBlogsItemResultRec blog;
    blog.BlogId = user.UserId;
    blog.BlogName = user.Name;
    blog.URL = user.NotesURL;
    result.Blogs = {blog};
    PrepareXmlRpcClient(client.get(), host, VeyEndPointKind::Blogger);
    TKibDBGetUserInfoResultRec info;
    client->DBGetUserInfo({user.UserId, host.AccessToken, host.TokenSecret}, info);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Text1 = info.Uid;
}

void TVeyConvertBlogApi::DBGetPost(TVeyHostRec host, TVeyUIGetPostInfoRec request,
                                   TVeyUIGetPostResultRec& result) {
    TKibDBGetPostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::DBGetPost,
        {request.PostId, host.AccessToken, host.TokenSecret}, answer, result.Status);
    if (!result.Status.Success)
        return;
    const TKibDBPostInfoRec& note = answer.Note;
    result.Title = note.Title;
    result.Description = note.Content;
    result.Excerpt = note.Summary;
    result.DateCreated = note.Published;
    result.Permalink = note.NoteURL;
    result.PostStatus = PostStatusOf(note);
}

void TVeyConvertBlogApi::DBGetRecentPosts(TVeyHostRec host, TVeyUIGetRecentPostsInfoRec request,
                                          TVeyUIGetRecentPostsResultRec& result) {
    TKibDBGetRecentPostsResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::DBGetRecentPosts,
        {request.BlogId, host.AccessToken, host.TokenSecret}, answer, result.Status);
    if (!result.Status.Success)
        return;
    const qsizetype count = std::clamp<qsizetype>(request.Count, 0, answer.Notes.size());
    for (const TKibDBPostInfoRec& note : answer.Notes.first(count)) {
        TVeyUIGetRecentPostItemResultRec item;
        item.PostId = note.NoteId;
        item.Title = note.Title;
        item.Description = note.Content;
        item.DateCreated = note.Published;
        item.Excerpt = note.Summary;
        item.Permalink = note.NoteURL;
        item.PostStatus = PostStatusOf(note);
        result.Items << item;
    }
}

void TVeyConvertBlogApi::DBNewPost(TVeyHostRec host, TVeyUINewPostInfoRec request,
                                   TVeyUINewPostResultRec& result) {
    TKibDBNewPostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::DBNewPost,
        {request.BlogId, host.AccessToken, host.TokenSecret,
         NoteOf(request.Title, request.Content, request.PostStatus)},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.PostId = answer.Note.NoteId;
    result.Permalink = answer.Note.NoteURL;
}

void TVeyConvertBlogApi::DBEditPost(TVeyHostRec host, TVeyUIEditPostInfoRec request,
                                    TVeyUIEditPostResultRec& result) {
    result.Done = false;
    TKibDBEditPostResultRec answer;
    Ask(host, VeyEndPointKind::General, &TVeyBlogApi::DBEditPost,
        {request.BlogId, request.PostId, host.AccessToken, host.TokenSecret,
         NoteOf(request.Title, request.Content, request.PostStatus)},
        answer, result.Status);
    if (!result.Status.Success)
        return;
    result.Done = !answer.Note.NoteId.isEmpty();
    result.PostId = answer.Note.NoteId;
    result.Permalink = answer.Note.NoteURL;
}

void TVeyConvertBlogApi::DBDeletePost(TVeyHostRec host, TVeyUIDeletePostInfoRec request,
                                      TVeyUIDeletePostResultRec& result) {
    result.Done = false;
    IPtr<TVeyBlogApi> client = XmlRpcClientFor(host, VeyEndPointKind::General);
    bool done = false;
    client->DBDeletePostEx({request.BlogId, request.PostId, host.AccessToken, host.TokenSecret},
                           done);
    CopyExecutionStatus(*client, result.Status);
    if (result.Status.Success)
        result.Done = done;
}
