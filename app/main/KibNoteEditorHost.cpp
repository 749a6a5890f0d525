/*
 * Gives the note editors their picture pane, access to the notes module, and publishing and job
 * watching through the task manager. The task manager is whatever SetTaskManager set last; while
 * it is null, publishing returns an empty list and no watch is made.
 */
#include "KibNoteEditorHost.h"

#include "JovMyNotes.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibFramePhotoReferee.h"
#include "KibRoTaskManager.h"
#include "LannixRichContentIntf.h"

namespace {

// The note editor's picture pane is the photo area's referee frame.
class TNotePictures final : public IKibNotePictures {
public:
    // The parent widget owns the frame, so this object must not be used after the parent is
    // destroyed; destroying this object leaves the frame in place.
    TNotePictures(IKibPhotoHost& photos, QWidget* parent)
        : frame_(new TframPhotoReferee(photos, parent)) {}
    QWidget* Widget() override { return frame_; }
    void LoadLinks(int32_t noteId, const TKibResourceInfoArray& links) override {
        frame_->LoadLinks(noteId, kLannixResourceNote, links);
    }
    TKibResourceInfoArray Links() override { return frame_->Resources(); }
    bool CanInsertFromAlbum() const override { return true; }
    bool InsertFromAlbum() override { return frame_->InsertFromAlbum(); }
    void DeleteSelected() override { frame_->DeleteSelected(); }
    void OpenSelected() override { frame_->OpenSelected(); }
    bool IsEmpty() override { return frame_->IsEmpty(); }

private:
    TframPhotoReferee* frame_;  // owned by its parent widget
};

}  // namespace

QList<int32_t> TKibNoteEditorHost::PublishStatuses(
    const TVeyRoTaskPublisMicroBlogStatusArray& records, int32_t interval, uint8_t asText,
    uint8_t noAlert) {
    return tasks_ ? tasks_->PublishMicroBlogStatuses(records, interval, asText, noAlert)
                  : QList<int32_t>();
}

std::unique_ptr<IKibNotePictures> TKibNoteEditorHost::MakePictures(QWidget* parent) {
    return std::make_unique<TNotePictures>(photos_, parent);
}

void TKibNoteEditorHost::NewNote() {
    if (JovMyNotes())
        JovMyNotes()->NewNote();
}

QStringList TKibNoteEditorHost::RecentNotes() {
    QStringList texts;
    if (JovMyNotes())
        for (const TJovNoteInfoRec& note : JovMyNotes()->RecentNotes())
            texts.append(note.Content);
    return texts;
}

void TKibNoteEditorHost::OpenRecentNote(int index) {
    TJovNoteInfoRec note;
    // Nothing is opened when the notes module has no note to give for the index.
    if (JovMyNotes() && JovMyNotes()->GetRecentNote(index, note))
        JovMyNotes()->OpenNoteRecord(note, 0);
}

std::function<void()> TKibNoteEditorHost::WatchJobs(int32_t noteId,
                                                    std::function<void(uint8_t status)> changed) {
    TdmRoTaskTaskMaintenance* list = tasks_ ? tasks_->TaskList() : nullptr;
    // As no watch was made, the returned function is empty and must be tested before it is called.
    if (!list)
        return {};
    TKibRoTaskStatusUpdateObserver* observer = list->AddStatusObserver();
    observer->Name = QStringLiteral("Note Editor");
    constexpr uint8_t kMicroBlogJobsOfNote = 3;
    // Limits the observer to the jobs of this one note.
    observer->SetFilter(noteId, kMicroBlogJobsOfNote);
    observer->OnTaskChanged = [changed = std::move(changed)](const TKibRoTaskTaskInfoRec& job) {
        changed(job.Status);
    };
    // The observer goes with the job list or with the window.
    return [this, list, observer] {
        // The task manager is read again at this point, so after it has been set to null or its
        // job list replaced, the old observer is not touched. The function captures this, so the
        // host must outlive it.
        if (tasks_ && tasks_->TaskList() == list)
            list->RemoveStatusObserver(observer);
    };
}
