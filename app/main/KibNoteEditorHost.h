#pragma once

#include "IKibNoteEditorHost.h"

class IKibPhotoHost;
class TdmRoTaskManager;

// The note editors' and the main note list's host: the photo area's referee
// frame as the picture pane, the notes module's notes, and the network task
// manager while one runs. Made once by the composition layer.
class TKibNoteEditorHost final : public IKibNoteEditorHost {
public:
    explicit TKibNoteEditorHost(IKibPhotoHost& photos) : photos_(photos) {}

    // The task manager that publishing and job watches go to; nil while
    // none runs.
    void SetTaskManager(TdmRoTaskManager* tasks) { tasks_ = tasks; }

    QList<int32_t> PublishStatuses(const TVeyRoTaskPublisMicroBlogStatusArray& records,
                                   int32_t interval, uint8_t asText, uint8_t noAlert) override;
    std::unique_ptr<IKibNotePictures> MakePictures(QWidget* parent) override;
    void NewNote() override;
    QStringList RecentNotes() override;
    void OpenRecentNote(int index) override;
    std::function<void()> WatchJobs(int32_t noteId,
                                    std::function<void(uint8_t status)> changed) override;

private:
    IKibPhotoHost& photos_;
    TdmRoTaskManager* tasks_ = nullptr;
};
