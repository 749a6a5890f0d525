#pragma once

// The job list in a grid, with the bulk and per-selection operations of
// its hosts. UI thread only.

#include "KibDataType.h"

#include <QFrame>
#include <cstdint>
#include <functional>

class QTableView;
class TDataSetModel;
class TdmRoTaskTaskMaintenance;
class TKibTaskManagerDisplayDataController;

class TframTaskManager : public QFrame {
    Q_OBJECT

public:
    // The program's job list when none is given.
    explicit TframTaskManager(QWidget* owner = nullptr, TdmRoTaskTaskMaintenance* list = nullptr);
    ~TframTaskManager() override;

    void SetFilterKind(uint8_t Kind);
    void CancelAllTask();
    void CancelRunningTask();
    void CancelScheduledTask();
    void CancelSelectedTask();
    void ResumeAllTask();
    void ResumeSelectedTask();
    void DeleteSelectedTasks();
    // Every selected job failed or was cancelled or aborted; one or more.
    [[nodiscard]] bool SelectionHasOnlyEndedTasks() const;
    [[nodiscard]] int SelectedCount() const;
    [[nodiscard]] int32_t GetSelectedReferenceId(int n) const;
    void GetSelectedTask(int n, TKibRoTaskTaskInfoRec& Job) const;
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] bool SelectionHasNoCommentTasks() const;

    std::function<void(int x, int y)> OnContextMenu;
    std::function<void(TframTaskManager* sender, int count)> OnCountChanged;

    [[nodiscard]] QTableView* Grid() const { return cxgdbbtblTaskManager; }
    // The grid's mouse-up: a right click asks the host for its menu.
    void cxgdbbtblTaskManagerMouseUp(Qt::MouseButton button, int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QList<int32_t> SelectedKeys() const;
    [[nodiscard]] QVariant SelectedValue(int n, const QString& field) const;

    TdmRoTaskTaskMaintenance* list_;
    TKibTaskManagerDisplayDataController* controller_ = nullptr;
    TDataSetModel* model_ = nullptr;
    QTableView* cxgdbbtblTaskManager = nullptr;
    uint8_t filterKind_ = 0;
};
