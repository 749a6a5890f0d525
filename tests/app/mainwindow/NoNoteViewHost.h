#pragma once

#include "IKibNoteViewHost.h"

// The note views' host of a notes module made by a test without the
// program's parts: no note list frame, no account wizard, no friend
// commands. One for the whole run, as the module may outlive a case.
class TKibNoNoteViewHost final : public IKibNoteViewHost {
public:
    TframNoteList* NoteListFrame() override { return nullptr; }
    bool HasAccountWizard() const override { return false; }
    void RunAccountWizard(int, int32_t) override {}
    bool FriendCommandEnabled(int, TJovMicroBlogListViewController&) override { return false; }
    void RunFriendCommand(int, TJovMicroBlogListViewController&) override {}
};

[[nodiscard]] inline IKibNoteViewHost& NoNoteViewHost() {
    static TKibNoNoteViewHost host;
    return host;
}
