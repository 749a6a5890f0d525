#pragma once

// The data pane of the note views: the notes of the chosen tag or state in
// a grid (page 0). The message pages of the micro-blog views come with the
// micro-blog list frame.

#include "JovNoteRecords.h"

#include <QWidget>
#include <functional>

class QTableView;
class QStackedWidget;
class TDataSetModel;

class TframNoteList : public QWidget {
public:
    explicit TframNoteList(QWidget* parent = nullptr);
    ~TframNoteList() override;

    // A fixed tag shows a note state (type 10 every note, 1 important, 5 not
    // yet published, 7 published), any other the notes of that tag.
    void LoadNotesOfTag(const QString& name, int type);
    [[nodiscard]] static int NoteStateOfTag(int type);
    [[nodiscard]] int32_t GetCurrentId() const;
    [[nodiscard]] bool IsPageEmpty() const;
    [[nodiscard]] int RowCount() const;
    // The selected notes, read whole from the store.
    void GetSelectedNotes(bool notes, TJovNoteInfoArray& out) const;
    void FocusNote(int32_t noteId);
    void CopyFocusedNote();

    [[nodiscard]] QTableView* cxgdbtvNotes() const { return grid_; }

    std::function<void(const TJovNoteInfoRec& note)> OnOpenNote;
    std::function<void()> OnFocusChanged;

private:
    [[nodiscard]] int32_t IdAt(int row) const;

    QStackedWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    TDataSetModel* model_ = nullptr;
};
