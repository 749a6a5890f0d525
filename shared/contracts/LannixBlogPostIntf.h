#pragma once

// The blog-post domain of the database task layer.

#include "JovPostPropertyRecords.h"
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

    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    virtual void Reserved4() {}
    virtual void Reserved5() {}
    virtual void Reserved6() {}
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10() {}
    virtual void Reserved11() {}
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    virtual void Reserved15() {}
    virtual void Reserved16() {}
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    // The post properties. A layer without them fails every call, so that
    // layers made for one purpose need not carry them.
    // Stores the record by article and blog and gives back its id. Failure:
    // Result, Id unchanged.
    virtual void SavePostProperty(uint8_t Mode, const TJovPostPropertyInfoRec& Info,
                                  TJovExecResultRec& Result, int32_t& Id);
    // One record per blog, by blog id.
    virtual void LoadPostProperties(int32_t ArticleId, TJovPostPropertiesArray& Records,
                                    TJovExecResultRec& Result);
    virtual void LoadPostProperty(int32_t Id, TJovPostPropertyInfoRec& Info,
                                  TJovExecResultRec& Result);
    virtual void Reserved33() {}
    virtual void Reserved34() {}
    virtual void Reserved35() {}
    virtual void Reserved36() {}
    virtual void Reserved37() {}
    virtual void Reserved38() {}
    virtual void Reserved39() {}
    virtual void Reserved40() {}
    virtual void Reserved41() {}
    virtual void Reserved42() {}
    // One element per blog that has comments.
    virtual void GetCommentStatistics(TKibBlogListPostCommentStatisticArray& Statistics) = 0;

    // Data steps of the schema upgrade, run right after the statements of
    // their version. They bring the rows that older versions wrote into the
    // current form; a layer with nothing of that version to bring forward
    // leaves them as they are. Failure: Result.
    virtual void Upgrade4300(TJovExecResultRec& Result) { Result = {}; }

protected:
    ~ILannixBlogPost() = default;

private:
    static void NotAvailable(TJovExecResultRec& Result) {
        Result = {};
        Result.Result = 1;
        Result.Error.ErrorMessage = QStringLiteral("The post properties are not available.");
    }
};

inline void ILannixBlogPost::SavePostProperty(uint8_t, const TJovPostPropertyInfoRec&,
                                              TJovExecResultRec& Result, int32_t&) {
    NotAvailable(Result);
}
inline void ILannixBlogPost::LoadPostProperties(int32_t, TJovPostPropertiesArray&,
                                                TJovExecResultRec& Result) {
    NotAvailable(Result);
}
inline void ILannixBlogPost::LoadPostProperty(int32_t, TJovPostPropertyInfoRec&,
                                              TJovExecResultRec& Result) {
    NotAvailable(Result);
}
