#pragma once

#include "IKibNoteModuleHost.h"

// The notes module's host: the store's note delete, the micro-blog account
// module's delete requests and the article library's links. Made once by
// the composition layer; tests that run the module on a real store make
// their own.
class TKibNoteModuleHost final : public IKibNoteModuleHost {
public:
    bool DeleteStoredNote(int32_t noteId) override;
    void DeleteStatuses(const QList<TKibNoteStatusDeleteRequestRec>& requests) override;
    void NoteDeleted(int32_t noteId, int kind) override;
    IKibNoteModules& Modules() override;
};
