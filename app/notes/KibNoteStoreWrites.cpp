#include "KibNoteStoreWrites.h"

#include "CoreLog.h"
#include "KibDataTavrickDB.h"
#include "LannixNoteIntf.h"

bool KibDeleteStoredNote(int32_t noteId) {
    IPtr<ILannixNote> store;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNote(store.put());
    if (store && store->DeleteNote(noteId))
        return true;
    qCWarning(lcCore) << "note" << noteId << "not deleted";
    return false;
}
