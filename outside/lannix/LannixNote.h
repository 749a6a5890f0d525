#pragma once

#include "LannixDomain.h"
#include "LannixNoteIntf.h"

class TLannixNote : public TInterfacedObjectOf<ILannixNote>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    int32_t InsertNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) override;
    void UpdateNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) override;

    // Imported statuses and their statistics.
    void InsertMicroBlogNote(const TJovNoteInfoRec& Note, bool Merge,
                             TJovNoteInsertResultRec& Inserted, TJovExecResultRec& Result) override;

    // The search.
    int32_t SearchNotes(const TKibNoteSearchInfoRec& Info, TClientDataSet& Table,
                        TJovExecResultRec& Result) override;
};
