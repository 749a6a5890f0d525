#pragma once

#include "IKibNoteEditorHost.h"

// The note editors' host of a notes module made by a test without the
// program's parts: no picture pane, no recent notes, and no task manager, so
// nothing is queued or watched. One for the whole run, as the module it is
// handed may live in the program's slot until the test frees it.
class TKibNoNoteEditorHost final : public IKibNoteEditorHost {
public:
    QList<int32_t> PublishStatuses(const TVeyRoTaskPublisMicroBlogStatusArray&, int32_t, uint8_t,
                                   uint8_t) override {
        return {};
    }
    std::unique_ptr<IKibNotePictures> MakePictures(QWidget*) override { return nullptr; }
    void NewNote() override {}
    QStringList RecentNotes() override { return {}; }
    void OpenRecentNote(int) override {}
    std::function<void()> WatchJobs(int32_t, std::function<void(uint8_t)>) override {
        return nullptr;
    }
};

[[nodiscard]] inline IKibNoteEditorHost& NoNoteEditorHost() {
    static TKibNoNoteEditorHost host;
    return host;
}
