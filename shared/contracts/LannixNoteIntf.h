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
    // Stores a new note (its NoteId is not read) with its priority, tags and
    // photos, and answers the new id; 0 and Result filled on failure. Its
    // posts are not written here: a post is stored once its service has it.
    virtual int32_t InsertNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) = 0;
    // Writes the note's content, own-note flag and priority over the stored
    // note of its NoteId, and its tags and photos in place of the stored
    // ones; a note the store does not have fails.
    virtual void UpdateNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) = 0;
    // The note list loaders open Table with the columns CVKDN_ID (64-bit),
    // CVKDN_CONTENT, CVKDN_DATE_TIME_MODIFIED, CVKDN_PRIORITY and
    // CVKDN_OWN_NOTE ("Y" or "N"), newest change first.
    // Fills Notes with the one note of the id (tags, photos and messages included);
    // false when there is none.
    virtual bool GetNote(int32_t NoteId, TJovNoteInfoArray& Notes) = 0;
    virtual void LoadAllNotes(TClientDataSet& Table, TJovExecResultRec& Result) = 0;
    virtual void LoadNotesByPriority(uint8_t Priority, TClientDataSet& Table,
                                     TJovExecResultRec& Result) = 0;
    virtual void LoadNotesByTag(const QString& TagName, TClientDataSet& Table,
                                TJovExecResultRec& Result) = 0;
    // Count messages of the account (of the user, a known-user id, when not
    // 0) from Offset on, newest first, one note with its one message each,
    // appended to Notes. Archive: every stored message; otherwise the
    // account's latest, the messages of its newest backup batch. Kind: 1
    // friends, 2 replies, 3 direct, 4 own, 5 timeline (every kind); any other
    // is 1. Option is kept for callers that pass it.
    virtual void LoadMessages(bool Archive, int32_t AccountId, int32_t UserId, int32_t Offset,
                              int32_t Count, uint8_t Option, TJovNoteInfoArray& Notes, uint8_t Kind,
                              TJovExecResultRec& Result) = 0;
    // Published 1: notes with a message that has a server id; 0 the others.
    virtual void LoadNotesByPublished(uint8_t Published, TClientDataSet& Table,
                                      TJovExecResultRec& Result) = 0;
    // The five totals of a counter row: kinds 2 and 3 count the latest
    // messages of an account and of a user, 4 and 5 every stored one; the
    // other kinds are not kept in the store and give zeros.
    virtual void GetPostStatistics(int32_t Id, uint8_t RowKind, TJovPostStatisticsRec& Totals,
                                   TJovExecResultRec& Result) = 0;
    // Files the note under the tag (made when new) and answers the note.
    virtual void TagNote(int32_t NoteId, const QString& TagName, TJovNoteInfoRec& Note,
                         uint8_t Mode, TJovExecResultRec& Result) = 0;
    // Completes the record of its NoteId with its tags, photos and messages.
    virtual void LoadNoteDetails(TJovNoteInfoRec& Note, TJovExecResultRec& Result) = 0;
    // One message by the store's id; false when there is none.
    virtual bool GetMessage(int32_t PostId, TVeyMicroBlogPostRec& Post) = 0;
    // The user's note tags (type 15) by name.
    virtual void GetTags(TVeyTagInfoArray& Tags, TJovExecResultRec& Result) = 0;
    // False when the store refuses (an empty name, or one that exists in any
    // letter case).
    virtual bool AddTag(const QString& Name) = 0;
    // Removes the tag and its filings; false for a tag that does not exist.
    virtual bool DeleteTag(const QString& Name) = 0;
    // Deletes the note with its tags, photo links and message archive;
    // false when the store has no such note or refused.
    virtual bool DeleteNote(int32_t NoteId) = 0;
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
