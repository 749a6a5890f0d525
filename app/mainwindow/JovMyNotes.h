#pragma once

#include "JovModuleViews.h"
#include "JovNoteRecords.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// A view of the Di Zira module: 0 note status, 1 note tag, 2 micro-blog list.
// Its navigation pane arrives with the notes part; meanwhile an empty named
// frame.
class TJovNoteViewController : public TJovModuleViewController {
public:
    explicit TJovNoteViewController(uint8_t kind);
    ~TJovNoteViewController() override;
    // Until the pane exists, applying reports the focus.
    void ApplySelection() override { DoFocusChanged(); }
    [[nodiscard]] int GetItemCount() override { return static_cast<int>(Notes.size()); }
    // A stored note joins the notes shown (one row per note id).
    void AddNoteToView(const TJovNoteInfoRec& note);

    // The notes the view shows.
    QList<TJovNoteInfoRec> Notes;

    // The micro-blog list a list view shows: its account and list type.
    int32_t ShownAccount = 0;
    uint8_t ShownListType = 0;
};

class TJovMyNotes {
public:
    TJovMyNotes();
    ~TJovMyNotes();
    TJovMyNotes(const TJovMyNotes&) = delete;
    TJovMyNotes& operator=(const TJovMyNotes&) = delete;

    [[nodiscard]] TJovSupportedViewArray GetSupportedViews() const { return supported_; }
    [[nodiscard]] TJovModuleViewList& ViewList() { return list_; }
    // Re-applies every active micro-blog list view that shows a list of the
    // account of type 6, 7, 8, 10, 11 or 12.
    void ApplyMicroBlogAccount(int32_t account);
    // Opens the note in the note editor (the notes part's hook).
    void OpenNote(int32_t noteId, int32_t a = 0, int32_t b = 0);
    static void SetOpenNoteHandler(std::function<void(int32_t noteId)> handler);
    // Stores a note: id 0 inserts it and writes the new id back, any other
    // id updates it; the note views are told. False with the text.
    bool SaveNote(TJovNoteInfoRec& note, QString& error);
    // The notes saved last, the newest first; at most kRecentNotes.
    [[nodiscard]] const QList<TJovNoteInfoRec>& RecentNotes() const { return recent_; }
    static constexpr int kRecentNotes = 10;

private:
    void AddRecentNote(const TJovNoteInfoRec& note);

    TJovSupportedViewArray supported_;
    QList<TJovNoteInfoRec> recent_;
    TJovModuleViewList list_;
};

[[nodiscard]] TJovMyNotes* JovMyNotes();
void SetJovMyNotes(std::unique_ptr<TJovMyNotes> module);
