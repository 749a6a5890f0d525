#pragma once

#include "LannixBlogPostIntf.h"
#include "LannixDomain.h"

class TLannixBlogPost : public TInterfacedObjectOf<ILannixBlogPost>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
    void Reserved5() override {}
    void Reserved6() override {}
    void Reserved7() override {}
    void Reserved8() override {}
    void Reserved9() override {}
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void Reserved14() override {}
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void Reserved18() override {}
    void Reserved19() override {}
    void Reserved20() override {}
    void Reserved21() override {}
    void Reserved22() override {}
    void Reserved23() override {}
    void Reserved24() override {}
    void Reserved25() override {}
    void Reserved26() override {}
    void Reserved27() override {}
    void Reserved28() override {}
    void Reserved29() override {}
    void SavePostProperty(uint8_t Mode, const TJovPostPropertyInfoRec& Info,
                          TJovExecResultRec& Result, int32_t& Id) override;
    void LoadPostProperties(int32_t ArticleId, TJovPostPropertiesArray& Records,
                            TJovExecResultRec& Result) override;
    void LoadPostProperty(int32_t Id, TJovPostPropertyInfoRec& Info,
                          TJovExecResultRec& Result) override;
    void Reserved33() override {}
    void Reserved34() override {}
    void Reserved35() override {}
    void Reserved36() override {}
    void Reserved37() override {}
    void Reserved38() override {}
    void Reserved39() override {}
    void Reserved40() override {}
    void Reserved41() override {}
    void Reserved42() override {}
    void GetCommentStatistics(TKibBlogListPostCommentStatisticArray& Statistics) override;
};
