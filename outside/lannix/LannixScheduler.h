/*
 * Declares an implementation of ILannixScheduler that loads, saves and deletes events and
 * resources; it inherits TLannixDomain and its constructors privately, so the domain's own members
 * stay out of reach for code that holds a TLannixScheduler.
 */
#pragma once

#include "LannixDomain.h"
#include "LannixSchedulerIntf.h"

class TLannixScheduler : public TInterfacedObjectOf<ILannixScheduler>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    bool LoadEvents(TClientDataSet& Table, uint8_t Flag, TDateTime Start, TDateTime End) override;
    int32_t SaveEvent(const TKibSchedulerEventInfoRec& Event) override;
    bool DeleteEvent(int32_t Id) override;

    void GetResources(TKibSchedulerResourceInfoArray& Resources) override;
    int32_t AddResource(const TKibSchedulerResourceInfoRec& Resource) override;
    int32_t SaveResource(const TKibSchedulerResourceInfoRec& Resource) override;
    bool DeleteResource(int32_t Id) override;
    bool SelectResource(int32_t Id, bool Selected) override;
};
