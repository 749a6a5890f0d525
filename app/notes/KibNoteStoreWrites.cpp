#include "KibNoteStoreWrites.h"

#include "CoreLog.h"
#include "Exception.h"
#include "FbDatabase.h"
#include "KibDataStore.h"
#include "KibDataTavrickDB.h"
#include "LannixNoteIntf.h"

bool KibStoreNotePriorityAndTags(const TJovNoteInfoRec& note, QString& error) {
    try {
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(
                QStringLiteral("update JEB_VKD_NOTE set CVKDN_PRIORITY = :P where CVKDN_ID = :ID"));
            q.SetParam(QStringLiteral("P"), int(note.Priority));
            q.SetParam(QStringLiteral("ID"), note.NoteId);
            q.Execute();
        });
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(QStringLiteral("delete from JEB_VKD_NOTE_TAG where CVKDNT_CVKDN_ID = :ID"));
            q.SetParam(QStringLiteral("ID"), note.NoteId);
            q.Execute();
        });
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    IPtr<ILannixNote> store;
    if (IPtr<ILannix>& root = LannixRoot())
        root->GetNote(store.put());
    for (const TVeyTagInfoRec& tag : note.Tags) {
        TJovNoteInfoRec tagged;
        TJovExecResultRec result;
        if (store)
            store->TagNote(note.NoteId, tag.Name, tagged, 0, result);
        if (!store || result.Result != 0) {
            error = store ? result.Error.ErrorMessage : QStringLiteral("no store");
            return false;
        }
    }
    return true;
}

bool KibDeleteStoredNote(int32_t noteId) {
    try {
        RunStoreWrite([&](TFbQuery& q) {
            q.SetSQL(QStringLiteral("delete from JEB_VKD_NOTE where CVKDN_ID = :ID"));
            q.SetParam(QStringLiteral("ID"), noteId);
            q.Execute();
        });
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "note" << noteId << "not deleted:" << e.what();
        return false;
    }
}
