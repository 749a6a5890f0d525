#include "KibRoTaskRegistration.h"

#include "KibDataArticle.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibFrameMyArticle.h"
#include "KibFrameTaskManager.h"
#include "KibProgram.h"
#include "KibPublishRecords.h"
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

void Unhook(TKibPublishRequests::THooks& publishing) {
    publishing.DeletePosts = nullptr;
    publishing.DeleteArticlesWithPosts = nullptr;
    publishing.GetTaskCount = nullptr;
}

void Hook(TKibPublishRequests::THooks& publishing) {
    publishing.DeletePosts = [](int32_t articleId, int32_t blogId) {
        if (dmRoTaskManager())
            dmRoTaskManager()->DeletePosts(articleId, blogId);
    };
    publishing.DeleteArticlesWithPosts = [](const TKibArticleTitleInfoArray& articles) {
        if (!dmRoTaskManager())
            return;
        std::vector<std::pair<int32_t, QString>> list;
        for (const TKibArticleTitleInfoRec& article : articles)
            list.emplace_back(article.Id, article.Title);
        dmRoTaskManager()->DeleteArticlePosts(list);
    };
    publishing.GetTaskCount = []() -> int32_t {
        TKibRoTaskCountRec counts;
        if (dmRoTaskManager() && dmRoTaskManager()->TaskList())
            dmRoTaskManager()->TaskList()->GetCounts(counts);
        return counts.Total;
    };
}

}  // namespace

std::unique_ptr<TframMyArticle::IOutboxJobs> MakeRoTaskOutboxJobs(QWidget* Page) {
    TdmRoTaskManager* module = dmRoTaskManager();
    if (!module || !module->TaskList())
        return nullptr;
    return std::make_unique<TOutboxJobs>(Page, module->TaskList());
}

void RegisterRoTaskManager(TKibPublishRequests& Publishing, TKibRoTaskManagerLinks Links) {
    TKibCreationEntry entry;
    entry.ClassName = QStringLiteral("TdmRoTaskManager");
    entry.Exists = [] { return dmRoTaskManager() != nullptr; };
    entry.Create = [&Publishing, outbox = Links.Outbox, made = Links.Made] {
        auto module = std::make_unique<TdmRoTaskManager>();
        if (module->TaskList())
            module->TaskList()->Outbox = outbox;
        SetdmRoTaskManager(std::move(module));
        Hook(Publishing.Hooks);
        if (made)
            made(*dmRoTaskManager());
    };
    entry.Free = [&Publishing, freeing = Links.Freeing] {
        if (freeing)
            freeing();
        Unhook(Publishing.Hooks);
        SetdmRoTaskManager(nullptr);
    };
    RegisterKibGlobalObject(std::move(entry));
    RegisterKibDataModuleReload(QStringLiteral("TdmRoTaskManager"), [] {
        if (dmRoTaskManager())
            dmRoTaskManager()->LoadJobList();
    });
}
