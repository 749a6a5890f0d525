#pragma once

// The EastMoney, Alibaba and RenRen sites: their edit forms are read through
// the latch of the form attributes, which each start tag clears.

#include "VeySiteParser.h"

class TKibEastMoneySite : public TVeySiteParser {
protected:
    TVeyFormTagLatch latch_;
};
