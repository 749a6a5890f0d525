#pragma once

// Reads of one post, its trackback pings or its comments on the caller's own
// thread (export GetBlogFunction). The reads never raise: success or failure
// is in the completion's header status. Terminate may come from another
// thread while a read runs; after it every read ends aborted.

#include "VeyBlogTaskIntf.h"

struct IVeyBlogFunction : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{B776BB9F-FE93-431F-9B21-2876150216CB}");

    // Stored only.
    virtual void SetHostKind(uint8_t kind) = 0;
    virtual void GetPost(const TVeyTaskGetPostRec& request, TVeyTaskGetPostCompleteRec& result) = 0;
    virtual void GetTrackBackPing(const TVeyTaskGetTrackBackPingRec& request,
                                  TVeyTaskGetTrackBackPingCompleteRec& result) = 0;
    virtual void GetComments(const TVeyTaskGetCommentsRec& request,
                             TVeyTaskGetCommentsCompleteRec& result) = 0;
    virtual bool Terminate() = 0;

protected:
    ~IVeyBlogFunction() = default;
};
