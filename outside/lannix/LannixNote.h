#pragma once

#include "LannixDomain.h"
#include "LannixNoteIntf.h"

class TFbConnection;

// Files the note under the tag, made when the store has none of that name
// in any letter case; an empty name raises.
void FileNoteUnderTag(TFbConnection& c, int32_t noteId, const QString& tagName);

class TLannixNote : public TInterfacedObjectOf<ILannixNote>, private TLannixDomain {
public:
    using TLannixDomain::TLannixDomain;

    int32_t InsertNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) override;
    void UpdateNote(const TJovNoteInfoRec& Note, TJovExecResultRec& Result) override;

    bool GetNote(int32_t NoteId, TJovNoteInfoArray& Notes) override;
    void LoadAllNotes(TClientDataSet& Table, TJovExecResultRec& Result) override;
    void LoadNotesByPriority(uint8_t Priority, TClientDataSet& Table,
                             TJovExecResultRec& Result) override;
    void LoadNotesByTag(const QString& TagName, TClientDataSet& Table,
                        TJovExecResultRec& Result) override;
    void LoadMessages(bool Archive, int32_t AccountId, int32_t UserId, int32_t Offset,
                      int32_t Count, uint8_t Option, TJovNoteInfoArray& Notes, uint8_t Kind,
                      TJovExecResultRec& Result) override;
    void LoadNotesByPublished(uint8_t Published, TClientDataSet& Table,
                              TJovExecResultRec& Result) override;
    void GetPostStatistics(int32_t Id, uint8_t RowKind, TJovPostStatisticsRec& Totals,
                           TJovExecResultRec& Result) override;
    void TagNote(int32_t NoteId, const QString& TagName, TJovNoteInfoRec& Note, uint8_t Mode,
                 TJovExecResultRec& Result) override;
    void LoadNoteDetails(TJovNoteInfoRec& Note, TJovExecResultRec& Result) override;
    bool GetMessage(int32_t PostId, TVeyMicroBlogPostRec& Post) override;
    void GetTags(TVeyTagInfoArray& Tags, TJovExecResultRec& Result) override;
    bool AddTag(const QString& Name) override;
    bool DeleteTag(const QString& Name) override;
    bool DeleteNote(int32_t NoteId) override;

    // Imported statuses and their statistics.
    void InsertMicroBlogNote(const TJovNoteInfoRec& Note, bool Merge,
                             TJovNoteInsertResultRec& Inserted, TJovExecResultRec& Result) override;

    // The search.
    int32_t SearchNotes(const TKibNoteSearchInfoRec& Info, TClientDataSet& Table,
                        TJovExecResultRec& Result) override;
};
