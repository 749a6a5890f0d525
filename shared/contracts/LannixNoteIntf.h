#pragma once

// The note domain of the database task layer: notes, micro-blog messages
// kept as notes, their tags and statistics.

#include "JovNoteRecords.h"
#include "LannixIntf.h"

class TClientDataSet;

// A keyword search of the notes: the content is compared, case ignored.
struct TKibNoteSearchInfoRec {
    QString Keyword;
    uint8_t MatchCase = 0;  // 0: case ignored
};

// Any thread: calls are serialised on the signing-in root's store session. No events. A failing
// operation fills its result record (byte 1 and the text to show) or answers false or empty; it
// raises only where the operation says so.
struct ILannixNote : IInterface {
    static constexpr TGUID IID = TGUID::Literal("{BBD4A67A-8753-4D0C-B633-683EA788E3C0}");

    // The notes module's operations.
    // Stores a new note (its NoteId is not read) and answers the new id; 0
    // and Result filled on failure. Its posts are not written here: a post
    // is stored once its service has it.
    virtual int32_t InsertNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) = 0;
    // Writes the note's content and own-note flag over the stored note of
    // its NoteId; a note the store does not have fails.
    virtual void UpdateNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) = 0;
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
    // Inserts the note with its one post. With Merge, a post the account
    // already has leaves the store as it was and Added false.
    virtual void InsertMicroBlogNote(const TJovNoteInfoRec& Note, bool Merge,
                                     TJovNoteInsertResultRec& Inserted,
                                     TJovExecResultRec& Result) = 0;
    virtual void Reserved22() {}
    virtual void Reserved23() {}
    virtual void Reserved24() {}
    virtual void Reserved25() {}
    virtual void Reserved26() {}

    // The search.
    // Opens Table with the notes whose content contains the keyword and
    // answers their number; 0 and Result filled on failure.
    virtual int32_t SearchNotes(const TKibNoteSearchInfoRec& Info, TClientDataSet& Table,
                                TJovExecResultRec& Result) = 0;
    virtual void Reserved28() {}
    virtual void Reserved29() {}
    virtual void Reserved30() {}

protected:
    ~ILannixNote() = default;
};
