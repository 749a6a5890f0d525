// The Douban and Facebook operations: each makes a client of that service,
// hands it this client's connection settings, runs one of its operations
// and takes over its status.

#include "KibDoubanApiClass.h"
#include "KibFaceBookApiClass.h"
#include "VeyBlogApi.h"

using namespace KibDouban;

void TVeyBlogApi::SetProxy(bool useSSL, const TKibProxyRec& settings) {
    delegateProxy_ = settings;
    TVeyGeneralOf<IVeyBlogApi>::SetProxy(useSSL, settings);
}

template <class Client, class F>
void TVeyBlogApi::Delegate(IPtr<IVeyGeneral>& member, F&& op) {
    ResetStatus();
    const IPtr<Client> client = MakeInterfaced<Client>();
    client->SetProxy(UseSSL(), delegateProxy_);
    client->SetOnProgress(GetOnProgress());
    client->SetEncoding(GetEncoding());
    {
        std::lock_guard guard(delegateLock_);
        member = IPtr<IVeyGeneral>(client.get());
    }
    // Emptied on every path, so that a later Cancel finds no stale client.
    struct TDetach {
        TVeyBlogApi& owner;
        IPtr<IVeyGeneral>& member;
        ~TDetach() {
            std::lock_guard guard(owner.delegateLock_);
            member = nullptr;
        }
    } detach{*this, member};
    // A Cancel that came before the client was held stops it before it sends.
    if (cancelToken_->load())
        client->Cancel();
    Guarded([&] {
        op(*client);
        TVeyExecutionStatusRec status;
        client->GetExecutionStatus(status);
        SetStatusNow(status);
    });
    std::lock_guard guard(statusLock_);
    running_ = false;
}

// ------------------------------------------------------------------ Douban

void TVeyBlogApi::DBAuthorize(TKibDBAuthorizeResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBAuthorizeAndLogin(result); });
}

void TVeyBlogApi::DBPrepareLogin(TKibDBPrepareLoginResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_, [&](TKibDoubanApiClass& c) { c.DBPrepareLogin(result); });
}

void TVeyBlogApi::DBLogin(TKibDBLoginInfoRec request, TKibDBLoginResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBLogin(request, result); });
}

void TVeyBlogApi::DBGetUserBlog(TKibDBGetUserBlogInfoRec request,
                                TKibDBGetUserBlogResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBGetUserBlog(request, result); });
}

void TVeyBlogApi::DBGetUserInfo(TKibDBGetUserInfoRec request, TKibDBGetUserInfoResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBGetUserInfo(request, result); });
}

void TVeyBlogApi::DBGetPost(TKibDBGetPostInfoRec request, TKibDBGetPostResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBGetPost(request, result); });
}

void TVeyBlogApi::DBGetRecentPosts(TKibDBGetRecentPostsInfoRec request,
                                   TKibDBGetRecentPostsResultRec& result) {
    Delegate<TKibDoubanApiClass>(
        douban_, [&](TKibDoubanApiClass& c) { c.DBGetRecentPosts(request, result); });
}

void TVeyBlogApi::DBNewPost(TKibDBNewPostInfoRec request, TKibDBNewPostResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBNewPost(request, result); });
}

void TVeyBlogApi::DBEditPost(TKibDBEditPostInfoRec request, TKibDBEditPostResultRec& result) {
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBEditPost(request, result); });
}

void TVeyBlogApi::DBDeletePostEx(TKibDBDeletePostInfoRec request, bool& result) {
    result = false;
    Delegate<TKibDoubanApiClass>(douban_,
                                 [&](TKibDoubanApiClass& c) { c.DBDeletePost(request, result); });
}

// ------------------------------------------------------------------ Facebook

void TVeyBlogApi::FBAuthorize(TKibFBAuthorizeResultRec& result) {
    Delegate<TKibFaceBookApiClass>(
        facebook_, [&](TKibFaceBookApiClass& c) { c.Authorize(result.AccessToken); });
}

void TVeyBlogApi::FBGetLoginURL(TKibFBPrepareLoginResultRec& result) {
    Delegate<TKibFaceBookApiClass>(
        facebook_, [&](TKibFaceBookApiClass& c) { c.GetLoginURL(result.LoginURL); });
}

void TVeyBlogApi::FBTokenFromURL(TKibFBLoginInfoRec request, TKibFBLoginResultRec& result) {
    Delegate<TKibFaceBookApiClass>(facebook_, [&](TKibFaceBookApiClass& c) {
        c.TokenFromURL(request.FinalURL, result.AccessToken);
    });
}

void TVeyBlogApi::FBGetUserBlog(TKibFBGetUserBlogInfoRec request,
                                TKibFBGetUserBlogResultRec& result) {
    Delegate<TKibFaceBookApiClass>(
        facebook_, [&](TKibFaceBookApiClass& c) { c.GetUserBlog(request, result); });
}

void TVeyBlogApi::FBGetRecentPosts(TKibFBGetRecentPostsInfoRec request,
                                   TKibFBGetRecentPostsResultRec& result) {
    Delegate<TKibFaceBookApiClass>(facebook_,
                                   [&](TKibFaceBookApiClass& c) { c.GetNotes(request, result); });
}

void TVeyBlogApi::FBGetPost(TKibFBGetPostInfoRec request, TKibFBGetPostResultRec& result) {
    Delegate<TKibFaceBookApiClass>(facebook_,
                                   [&](TKibFaceBookApiClass& c) { c.GetNote(request, result); });
}

void TVeyBlogApi::FBNewPost(TKibFBNewPostInfoRec request, TKibFBNewPostResultRec& result) {
    Delegate<TKibFaceBookApiClass>(facebook_,
                                   [&](TKibFaceBookApiClass& c) { c.NewNote(request, result); });
}

void TVeyBlogApi::FBEditPost(TKibFBEditPostInfoRec request, TKibFBEditPostResultRec& result) {
    Delegate<TKibFaceBookApiClass>(facebook_,
                                   [&](TKibFaceBookApiClass& c) { c.EditNote(request, result); });
}

void TVeyBlogApi::FBDeletePost(TKibFBDeletePostInfoRec request, TKibFBDeletePostResultRec& result) {
    Delegate<TKibFaceBookApiClass>(facebook_,
                                   [&](TKibFaceBookApiClass& c) { c.DeleteNote(request, result); });
}

void TVeyBlogApi::FBUploadMedia(TKibFBUploadMediaInfoRec request,
                                TKibFBUploadMediaResultRec& result) {
    Delegate<TKibFaceBookApiClass>(
        facebook_, [&](TKibFaceBookApiClass& c) { c.UploadPhoto(request, result); });
}
