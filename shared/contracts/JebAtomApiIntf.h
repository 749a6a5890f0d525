/*
 * Abstract contract through which callers read, write and delete posts and comments and work with
 * AtomPub collections. Each call takes a request record by value and fills a result passed by
 * reference, while encoding, proxy, progress and cancellation come from the inherited general
 * interface. Since the calls return nothing, an empty result alone does not tell a failure from an
 * empty answer.
 */
#pragma once

// The Atom and AtomPub blog client (Blogger's GData flavour included). A
// client serves one call; its outcome is read with GetExecutionStatus.

#include "JebAtomType.h"
#include "JebGeneralIntf.h"

struct IJebAtomApi : IVeyGeneral {
    static constexpr TGUID IID = TGUID::Literal("{A2E47083-A234-4178-9673-ED0A3DD15B89}");
    using TParent = IVeyGeneral;

    // The request is the callee's own copy, so changes made to it during the call do not reach the
    // caller's record.
    virtual void GetBlogList(TVeyAtomGetBlogListRec request,
                             TVeyAtomGetBlogListCompleteRec& result) = 0;
    virtual void GetPost(TVeyAtomGetPostRec request, TVeyAtomGetPostCompleteRec& result) = 0;
    virtual void GetRecentPosts(TVeyAtomGetRecentPostsRec request,
                                TVeyAtomGetRecentPostsCompleteRec& result) = 0;
    virtual void NewPost(TVeyAtomNewPostRec request, TVeyAtomNewPostCompleteRec& result) = 0;
    virtual void EditPost(TVeyAtomEditPostRec request, TVeyAtomEditPostCompleteRec& result) = 0;
    virtual void DeletePost(TVeyAtomDeletePostRec request, bool& result) = 0;
    virtual void GetComments(TVeyAtomGetCommentsRec request,
                             TVeyAtomGetCommentsCompleteRec& result) = 0;
    virtual void GetComment(TVeyAtomGetCommentRec request,
                            TVeyAtomGetCommentCompleteRec& result) = 0;
    virtual void GetPostComments(TVeyAtomGetPostCommentsRec request,
                                 TVeyAtomGetPostCommentsCompleteRec& result) = 0;
    virtual void NewComment(TVeyAtomNewCommentRec request,
                            TVeyAtomNewCommentCompleteRec& result) = 0;
    virtual void DeleteComment(TVeyAtomDeleteCommentRec request, bool& result) = 0;
    // The collection addresses in this answer have the fields that UploadMedia and GetCategories
    // take as their targets, so this call normally comes first.
    virtual void GetAtompubBlogList(TVeyAtompubGetBlogListRec request,
                                    TVeyAtompubGetBlogListCompleteRec& result) = 0;
    virtual void UploadMedia(TVeyAtompubUplodaMediaRec request,
                             TVeyAtompubUploadMediaCompleteRec& result) = 0;
    virtual void GetCategories(TVeyAtompubGetCategoriesRec request,
                               TVeyAtompubGetCategoriesCompleteRec& result) = 0;

protected:
    // Protected and non-virtual: code holding this interface cannot delete the object through it.
    ~IJebAtomApi() = default;
};
