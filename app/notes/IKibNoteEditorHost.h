#pragma once

// What the note editor and the note list ask of the parts above the notes
// area: the picture pane, the network task manager and the notes module.

#include "KibRoTaskNoteRecords.h"
#include "LannixArticleIntf.h"

#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// The note's pictures as the photo area shows them: cards of the photos
// the note refers to, added from the photo store, opened and removed.
class IKibNotePictures {
public:
    virtual ~IKibNotePictures() = default;
    [[nodiscard]] virtual QWidget* Widget() = 0;
    virtual void LoadLinks(int32_t noteId, const TKibResourceInfoArray& links) = 0;
    [[nodiscard]] virtual TKibResourceInfoArray Links() = 0;
    // Whether photos can be chosen from the store (the insert-photo window).
    [[nodiscard]] virtual bool CanInsertFromAlbum() const = 0;
    virtual bool InsertFromAlbum() = 0;
    virtual void DeleteSelected() = 0;
    virtual void OpenSelected() = 0;
    [[nodiscard]] virtual bool IsEmpty() = 0;
};

// Publishing of statuses, for the note editor and the note list. UI thread
// only.
class IKibNoteStatusPublisher {
public:
    // Hands the records to the network task manager: the task ids in the
    // records' order, 0 for a record that could not be queued; none while no
    // task manager runs. May raise; the caller counts the records as failed.
    [[nodiscard]] virtual QList<int32_t> PublishStatuses(
        const TVeyRoTaskPublisMicroBlogStatusArray& records, int32_t interval, uint8_t asText,
        uint8_t noAlert) = 0;

protected:
    ~IKibNoteStatusPublisher() = default;
};

// What the note editor asks of the parts above it. UI thread only; none
// raises.
class IKibNoteEditorHost : public IKibNoteStatusPublisher {
public:
    // The picture pane, made in parent; nil leaves the editor without one.
    [[nodiscard]] virtual std::unique_ptr<IKibNotePictures> MakePictures(QWidget* parent) = 0;
    // Opens an empty note in an editor of its own; nothing without a notes
    // module.
    virtual void NewNote() = 0;
    // The notes saved last, newest first, and the opening of one of them (an
    // index out of range opens nothing).
    [[nodiscard]] virtual QStringList RecentNotes() = 0;
    virtual void OpenRecentNote(int index) = 0;
    // Follows the micro-blog jobs of the note in the job list: changed gets
    // each job's new status until the answer is called. Without a job list,
    // an empty answer and no calls.
    [[nodiscard]] virtual std::function<void()> WatchJobs(
        int32_t noteId, std::function<void(uint8_t status)> changed) = 0;

protected:
    ~IKibNoteEditorHost() = default;
};
