#pragma once

// The blog-post domain of the database task layer.

#include "LannixIntf.h"

// Comment counts of one blog.
struct TKibBlogListPostCommentStatisticRec {
    int32_t BlogId = 0;
    int32_t Reserved = 0;
    int32_t Approved = 0;
    int32_t Pending = 0;
    int32_t Spam = 0;
};
using TKibBlogListPostCommentStatisticArray = QList<TKibBlogListPostCommentStatisticRec>;

// Comment status values of JEB_VKD_POST_COMMENT.
inline constexpr int16_t kCommentApproved = 0;
inline constexpr int16_t kCommentPending = 1;
inline constexpr int16_t kCommentSpam = 2;

struct ILannixBlogPost : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{8E38F1D6-A9D7-48AA-B80E-E0B222124E58}");

    virtual void Reserved1() = 0;
    virtual void Reserved2() = 0;
    virtual void Reserved3() = 0;
    virtual void Reserved4() = 0;
    virtual void Reserved5() = 0;
    virtual void Reserved6() = 0;
    virtual void Reserved7() = 0;
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void Reserved13() = 0;
    virtual void Reserved14() = 0;
    virtual void Reserved15() = 0;
    virtual void Reserved16() = 0;
    virtual void Reserved17() = 0;
    virtual void Reserved18() = 0;
    virtual void Reserved19() = 0;
    virtual void Reserved20() = 0;
    virtual void Reserved21() = 0;
    virtual void Reserved22() = 0;
    virtual void Reserved23() = 0;
    virtual void Reserved24() = 0;
    virtual void Reserved25() = 0;
    virtual void Reserved26() = 0;
    virtual void Reserved27() = 0;
    virtual void Reserved28() = 0;
    virtual void Reserved29() = 0;
    virtual void Reserved30() = 0;
    virtual void Reserved31() = 0;
    virtual void Reserved32() = 0;
    virtual void Reserved33() = 0;
    virtual void Reserved34() = 0;
    virtual void Reserved35() = 0;
    virtual void Reserved36() = 0;
    virtual void Reserved37() = 0;
    virtual void Reserved38() = 0;
    virtual void Reserved39() = 0;
    virtual void Reserved40() = 0;
    virtual void Reserved41() = 0;
    virtual void Reserved42() = 0;
    // One element per blog that has comments.
    virtual void GetCommentStatistics(TKibBlogListPostCommentStatisticArray& Statistics) = 0;

protected:
    ~ILannixBlogPost() = default;
};
