#pragma once

#include "LannixDomain.h"
#include "LannixNoteIntf.h"

class TLannixNote : public TInterfacedObjectOf<ILannixNote>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    // Imported statuses and their statistics.

    // The search.
};
