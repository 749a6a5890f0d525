#include "KibRoTaskRegistration.h"

#include "KibDataArticle.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibFrameMyArticle.h"
#include "KibFrameTaskManager.h"
#include "KibProgram.h"
#include "KibRoTaskManager.h"

#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(lcTasks)

namespace {

// The job grid of the library pane's outbox page.
class TOutboxJobs final : public TframMyArticle::IOutboxJobs {
public:
    TOutboxJobs(QWidget* page, TdmRoTaskTaskMaintenance* list)
        : frame_(new TframTaskManager(page, list)) {}

    QWidget* Frame() const override { return frame_; }
    QAbstractItemView* Grid() const override { return frame_ ? frame_->Grid() : nullptr; }
    int SelectedCount() const override { return frame_ ? frame_->SelectedCount() : 0; }
    int32_t SelectedReferenceId(int n) const override {
        return frame_ ? frame_->GetSelectedReferenceId(n) : 0;
    }
    QString SelectedDescription(int n) const override {
        TKibRoTaskTaskInfoRec job;
        try {
            if (frame_)
                frame_->GetSelectedTask(n, job);
        } catch (const std::exception& e) {
            // The job ended while its row was selected.
            qCDebug(lcTasks) << "no selected job" << n << e.what();
        }
        return job.Description;
    }
    bool IsEmpty() const override { return !frame_ || frame_->IsEmpty(); }
    bool SelectionHasNoCommentTasks() const override {
        return frame_ && frame_->SelectionHasNoCommentTasks();
    }
    void Cancel(TCancel which) override {
        if (!frame_)
            return;
        switch (which) {
            case TCancel::All:
                frame_->CancelAllTask();
                break;
            case TCancel::Running:
                frame_->CancelRunningTask();
                break;
            case TCancel::Scheduled:
                frame_->CancelScheduledTask();
                break;
            case TCancel::Selected:
                frame_->CancelSelectedTask();
                break;
        }
    }
    bool SelectionDeletable() const override {
        return frame_ && frame_->SelectionHasOnlyEndedTasks();
    }
    void DeleteSelected() override {
        if (frame_ && frame_->SelectionHasOnlyEndedTasks())
            frame_->DeleteSelectedTasks();
    }
    void SetOnContextMenu(std::function<void(int X, int Y)> handler) override {
        if (frame_)
            frame_->OnContextMenu = std::move(handler);
    }
    void Resume(bool selectedOnly) override {
        if (!frame_)
            return;
        if (selectedOnly)
            frame_->ResumeSelectedTask();
        else
            frame_->ResumeAllTask();
    }

private:
    // The page owns the frame.
    QPointer<TframTaskManager> frame_;
};

}  // namespace

std::unique_ptr<TframMyArticle::IOutboxJobs> MakeRoTaskOutboxJobs(QWidget* Page) {
    TdmRoTaskManager* module = dmRoTaskManager();
    if (!module || !module->TaskList())
        return nullptr;
    return std::make_unique<TOutboxJobs>(Page, module->TaskList());
}

void RegisterRoTaskManager(TKibRoTaskManagerLinks Links) {
    TKibCreationEntry entry;
    entry.ClassName = QStringLiteral("TdmRoTaskManager");
    entry.Exists = [] { return dmRoTaskManager() != nullptr; };
    entry.Create = [outbox = Links.Outbox, made = Links.Made] {
        auto module = std::make_unique<TdmRoTaskManager>();
        if (module->TaskList())
            module->TaskList()->Outbox = outbox;
        SetdmRoTaskManager(std::move(module));
        if (made)
            made(*dmRoTaskManager());
    };
    entry.Free = [freeing = Links.Freeing] {
        if (freeing)
            freeing();
        SetdmRoTaskManager(nullptr);
    };
    RegisterKibGlobalObject(std::move(entry));
    RegisterKibDataModuleReload(QStringLiteral("TdmRoTaskManager"), [] {
        if (dmRoTaskManager())
            dmRoTaskManager()->LoadJobList();
    });
}
