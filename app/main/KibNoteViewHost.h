#pragma once

#include "IKibNoteViewHost.h"
#include "KibNoteFriendViews.h"

#include <QPointer>

// The note views' host and the friend views' on the note list: the note
// list frame the main window's host made, the micro-blog account wizard
// (KibNoteModuleLink.cpp), the friend views' commands, card menu and purge
// alert (KibFriendsLink.cpp). Made once by the composition layer.
class TKibNoteViewHost final : public IKibNoteViewHost, public IKibFriendViewHost {
public:
    // The frame the note views show their notes in, once made.
    void SetNoteListFrame(TframNoteList* frame);

    TframNoteList* NoteListFrame() override;
    bool HasAccountWizard() const override { return true; }
    void RunAccountWizard(int mode, int32_t accountId) override;
    bool FriendCommandEnabled(int tag, TJovMicroBlogListViewController& view) override;
    void RunFriendCommand(int tag, TJovMicroBlogListViewController& view) override;
    bool ShowCardMenu(TKibFriendViews& views, int side, const QPoint& at) override;
    void ArchivePurged(int32_t accountId) override;

private:
    QPointer<TframNoteList> frame_;
};

// The program's note view host, which the notes module is handed.
[[nodiscard]] TKibNoteViewHost& KibProgramNoteViewHost();
