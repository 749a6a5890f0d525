#pragma once

// The note domain of the database task layer: notes, micro-blog messages
// kept as notes, their tags and statistics.

#include "LannixIntf.h"

class TClientDataSet;

struct ILannixNote : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{BBD4A67A-8753-4D0C-B633-683EA788E3C0}");

    // The notes module's operations.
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

    // What the network task manager stores: imported statuses and their
    // statistics.
    virtual void Reserved21() {}
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}

    // The search.
    virtual void Reserved27() {}
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    virtual void Reserved30() {}

protected:
    ~ILannixNote() = default;
};
