#pragma once

// The RSS client: reads one feed into one result record. The outcome is
// read with GetExecutionStatus.

#include "JebGeneralIntf.h"
#include "JebRSSType.h"

struct IJebRSSApi : IVeyGeneral {
    static constexpr TGUID IID = TGUID::Literal("{6FEA3D76-7AA7-49FD-9955-CFCB8D0AC1D9}");
    using TParent = IVeyGeneral;

    virtual void ReadFeed(TJebRSSCommentInfoRec request, TJebRSSCommentsResultRec& result) = 0;

protected:
    ~IJebRSSApi() = default;
};
