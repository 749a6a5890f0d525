#pragma once

#include "IKibNoteModules.h"

#include <QList>
#include <QString>

#include <cstdint>

// A delete of a published message or its archive, for the task manager.
struct TKibNoteStatusDeleteRequestRec {
    QString ServerPostId;
    uint8_t PostType = 0;
    int32_t AccountId = 0;
    bool OwnMessage = false;
    bool FromMessageList = false;
    bool ArchiveOnly = false;
};

// What the notes module asks of the parts above it: the store's delete, the
// network task manager and the article library. UI thread only.
class IKibNoteModuleHost {
public:
    // Deletes the note in the store; false when it could not, and the views
    // keep it.
    [[nodiscard]] virtual bool DeleteStoredNote(int32_t noteId) = 0;
    // Hands the deletes on the services to the network task manager; one it
    // cannot queue is logged and dropped.
    virtual void DeleteStatuses(const QList<TKibNoteStatusDeleteRequestRec>& requests) = 0;
    // The article library forgets its links to the deleted note (kind 2);
    // nothing while no library is open.
    virtual void NoteDeleted(int32_t noteId, int kind) = 0;
    // The data modules the note editors use.
    [[nodiscard]] virtual IKibNoteModules& Modules() = 0;

protected:
    ~IKibNoteModuleHost() = default;
};
