/*
 * Forwards the notes module's requests to free functions and to two modules looked up on each
 * call, so a module that does not exist at that moment turns its call into a no-op.
 */
#include "KibNoteModuleHost.h"

#include "CoreLog.h"
#include "KibDataMicroBlogAccount.h"
#include "KibDataResourceLink.h"
#include "KibNoteModules.h"
#include "KibNoteStoreWrites.h"

bool TKibNoteModuleHost::DeleteStoredNote(int32_t noteId) {
    return KibDeleteStoredNote(noteId);
}

void TKibNoteModuleHost::DeleteStatuses(const QList<TKibNoteStatusDeleteRequestRec>& requests) {
    TdmMicroBlogAccount* accounts = dmMicroBlogAccount();
    if (!accounts)
        return;
    // Each request stands alone: one that is refused is logged and the loop goes on, so the caller
    // gets no word of a partial failure.
    for (const TKibNoteStatusDeleteRequestRec& r : requests)
        if (!accounts->DeleteStatuses(r.ServerPostId, r.PostType, r.AccountId, r.OwnMessage,
                                      r.FromMessageList, r.ArchiveOnly))
            qCWarning(lcCore) << "status" << r.ServerPostId << "of account" << r.AccountId
                              << "not handed on for deletion";
}

void TKibNoteModuleHost::NoteDeleted(int32_t noteId, int kind) {
    if (TKibObjResourceLinkManager* links = GetResourceLinkManager())
        links->ResourceDeleted(noteId, static_cast<uint8_t>(kind));
}

IKibNoteModules& TKibNoteModuleHost::Modules() {
    return KibProgramNoteModules();
}
