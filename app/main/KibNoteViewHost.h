#pragma once

#include "IKibNoteViewHost.h"

#include <QPointer>

// The note views' host: the note list frame the main window's host made,
// the micro-blog account wizard (KibNoteModuleLink.cpp) and the friend
// views' commands (KibFriendsLink.cpp). Made once by the composition layer.
class TKibNoteViewHost final : public IKibNoteViewHost {
public:
    // The frame the note views show their notes in, once made.
    void SetNoteListFrame(TframNoteList* frame);

    TframNoteList* NoteListFrame() override;
    bool HasAccountWizard() const override { return true; }
    void RunAccountWizard(int mode, int32_t accountId) override;
    bool FriendCommandEnabled(int tag, TJovMicroBlogListViewController& view) override;
    void RunFriendCommand(int tag, TJovMicroBlogListViewController& view) override;

private:
    QPointer<TframNoteList> frame_;
};

// The program's note view host, which the notes module is handed.
[[nodiscard]] TKibNoteViewHost& KibProgramNoteViewHost();
