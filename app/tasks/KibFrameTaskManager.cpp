#include "KibFrameTaskManager.h"

#include "DataSetModel.h"
#include "HarrowinIntf.h"
#include "KibDataRoTaskTaskMaintenance.h"
#include "KibLibraryPictures.h"
#include "KibRoTaskManager.h"
#include "KibWaitCursor.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

namespace {

const QString kCalledFrom = QStringLiteral("Called from: %1\r\nError Details: %2");

const QString kScheduledHint = QStringLiteral(
    "Scheduled: Pennolo publishes it at its start time and must be running then; "
    "a time missed while Pennolo was closed is published at its next start.");

enum Column { StatusColumn, TaskColumn, TargetColumn, StartColumn, ReferenceColumn, TypeColumn };

// The picture of each status in the image list; 0 has none.
int PictureOfStatus(int status) {
    switch (status) {
        case kKibJobInProgress:
        case kKibJobPingInProgress:
            return kHarrowinJobRunningIcon;
        case kKibJobFail:
            return kHarrowinJobFailIcon;
        case kKibJobSuccess:
        case kKibJobPingCompleted:
            return kHarrowinJobSuccessIcon;
        case kKibJobPending:
            return kHarrowinJobPendingIcon;
        case kKibJobScheduled:
            return kHarrowinJobScheduledIcon;
        case kKibJobAborted:
        case kKibJobCanceled:
            return kHarrowinJobAbortedIcon;
        case kKibJobAborting:
            return kHarrowinJobAbortingIcon;
        default:
            return -1;
    }
}

QPixmap StatusPicture(int status) {
    static std::map<int, QPixmap> cache;
    const int number = PictureOfStatus(status);
    if (number < 0)
        return {};
    auto it = cache.find(number);
    if (it == cache.end())
        it = cache
                 .emplace(number, LibraryPicture([number](IHarrowinIntf& images, QIODevice* s) {
                              (void)images.GetResourceStream(number, s);
                          }))
                 .first;
    return it->second;
}

// The status column shows only its picture (the text as its hint); times
// show without seconds.
// A failed job says why in its task cell and in the hints of its row.
class TTaskListModel final : public TDataSetModel {
public:
    using TDataSetModel::TDataSetModel;

    std::function<QString(int32_t jobId)> FailureReason;

    QVariant data(const QModelIndex& index, int role) const override {
        const int status = Status(index);
        if (index.column() == StatusColumn) {
            if (role == Qt::DecorationRole)
                return StatusPicture(status);
            if (role == Qt::ToolTipRole)
                return status == kKibJobScheduled
                           ? kScheduledHint
                           : WithReason(index, TaskStatusText(static_cast<uint8_t>(status)), u": ");
            return {};
        }
        if (status == kKibJobScheduled && index.column() == TaskColumn && role == Qt::DisplayRole)
            return TDataSetModel::data(index, role).toString() +
                   QStringLiteral(" - published at its start time while Pennolo runs");
        if (status == kKibJobScheduled && role == Qt::ToolTipRole)
            return TDataSetModel::data(index, Qt::DisplayRole).toString() + u'\n' + kScheduledHint;
        if (index.column() == TaskColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return WithReason(index, TDataSetModel::data(index, Qt::DisplayRole).toString(),
                              u" - Fail: ");
        if (index.column() == StartColumn && role == Qt::DisplayRole) {
            const QDateTime at = TDataSetModel::data(index, role).toDateTime();
            return QLocale().toString(at.date(), QLocale::ShortFormat) + u' ' +
                   at.time().toString(QStringLiteral("HH:mm"));
        }
        if (role == Qt::ToolTipRole && index.column() != StatusColumn)
            return TDataSetModel::data(index, Qt::DisplayRole);
        return TDataSetModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    [[nodiscard]] int Status(const QModelIndex& index) const {
        return TDataSetModel::data(index.siblingAtColumn(StatusColumn), Qt::DisplayRole).toInt();
    }
    [[nodiscard]] QString WithReason(const QModelIndex& index, const QString& text,
                                     QStringView glue) const {
        if (Status(index) != kKibJobFail || !FailureReason)
            return text;
        TClientDataSet& rows = DataSet();
        const int32_t jobId = rows.ValueByBookmark(BookmarkOfRow(index.row()),
                                                   rows.FieldIndex(QStringLiteral("CVKDNJ_ID")))
                                  .toInt();
        const QString reason = FailureReason(jobId);
        return reason.isEmpty() ? text : text + glue.toString() + reason;
    }
};

}  // namespace

TframTaskManager::TframTaskManager(QWidget* owner, TdmRoTaskTaskMaintenance* list)
    : QFrame(owner), list_(list) {
    setObjectName(QStringLiteral("framTaskManager"));
    if (!list_ && dmRoTaskManager())
        list_ = dmRoTaskManager()->TaskList();
    Q_ASSERT(list_);
    controller_ = list_->CreateDisplayController();
    controller_->OnRowCountChanged = [this](int count) {
        if (OnCountChanged)
            OnCountChanged(this, count);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxgdbbtblTaskManager = new QTableView(this);
    cxgdbbtblTaskManager->setObjectName(QStringLiteral("cxgdbbtblTaskManager"));
    layout->addWidget(cxgdbbtblTaskManager);
    model_ = new TTaskListModel(
        controller_->View(),
        {QStringLiteral("CVKDNJ_STATUS"), QStringLiteral("CVKDNJ_DESCRIPTION"),
         QStringLiteral("DisplayTargetName"), QStringLiteral("CVKDNJ_START_TIME"),
         QStringLiteral("CVKDNJ_REFERENCE_ID"), QStringLiteral("CVKDNJ_TYPE")},
        this);
    model_->SetCaptions({QString(), tr("Task"), tr("Target"), tr("Start Time")});
    static_cast<TTaskListModel*>(model_)->FailureReason = [list = list_](int32_t jobId) {
        TKibRoTaskTaskInfoRec job;
        if (!list->FindTaskById(jobId, job, true) || !job.SpecializeData)
            return QString();
        return TdmRoTaskTaskMaintenance::FailureReason(*job.SpecializeData);
    };
    QTableView& grid = *cxgdbbtblTaskManager;
    grid.setModel(model_);
    grid.setFrameShape(QFrame::NoFrame);
    grid.setShowGrid(false);
    grid.setAlternatingRowColors(true);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setFocusPolicy(Qt::NoFocus);
    grid.setIconSize(QSize(16, 16));
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setDefaultSectionSize(20);
    grid.setColumnHidden(ReferenceColumn, true);
    grid.setColumnHidden(TypeColumn, true);
    QHeaderView& header = *grid.horizontalHeader();
    header.setMinimumSectionSize(37);
    header.setSectionResizeMode(StatusColumn, QHeaderView::Fixed);
    grid.setColumnWidth(StatusColumn, 37);
    grid.setColumnWidth(TaskColumn, 238);
    grid.setColumnWidth(TargetColumn, 168);
    grid.setColumnWidth(StartColumn, 130);
    header.setSectionResizeMode(TaskColumn, QHeaderView::Stretch);
    header.setSectionResizeMode(StartColumn, QHeaderView::ResizeToContents);
    grid.viewport()->installEventFilter(this);
}

TframTaskManager::~TframTaskManager() {
    if (cxgdbbtblTaskManager)
        cxgdbbtblTaskManager->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    list_->RemoveDisplayController(controller_);
}

void TframTaskManager::SetFilterKind(uint8_t Kind) {
    filterKind_ = Kind;
    controller_->SetFilterKind(Kind);
}

void TframTaskManager::CancelAllTask() {
    controller_->CancelByStatus(0);
}

void TframTaskManager::CancelRunningTask() {
    controller_->CancelRunning();
}

void TframTaskManager::CancelScheduledTask() {
    controller_->CancelScheduled();
}

QList<int32_t> TframTaskManager::SelectedKeys() const {
    QList<int32_t> keys;
    for (int n = 0; n < SelectedCount(); ++n)
        keys.append(SelectedValue(n, QStringLiteral("CVKDNJ_ID")).toInt());
    return keys;
}

QVariant TframTaskManager::SelectedValue(int n, const QString& field) const {
    const QModelIndexList rows = cxgdbbtblTaskManager->selectionModel()->selectedRows();
    if (n < 0 || n >= rows.size())
        return {};
    TClientDataSet& view = controller_->View();
    return view.ValueByBookmark(model_->BookmarkOfRow(rows[n].row()), view.FieldIndex(field));
}

void TframTaskManager::CancelSelectedTask() {
    const TKibWaitCursor wait;
    controller_->CancelJobs(SelectedKeys());
}

void TframTaskManager::ResumeAllTask() {
    controller_->RetryByStatus(0);
}

void TframTaskManager::ResumeSelectedTask() {
    controller_->RetryJobs(SelectedKeys());
}

void TframTaskManager::DeleteSelectedTasks() {
    const TKibWaitCursor wait;
    // Every removal drops its row and so shrinks the selection.
    while (SelectedCount() > 0) {
        const int32_t key = SelectedValue(0, QStringLiteral("CVKDNJ_ID")).toInt();
        (void)list_->DeleteTask(key, true);
    }
}

bool TframTaskManager::SelectionHasOnlyEndedTasks() const {
    const int count = SelectedCount();
    for (int n = 0; n < count; ++n) {
        const int status = SelectedValue(n, QStringLiteral("CVKDNJ_STATUS")).toInt();
        if (status != kKibJobFail && status != kKibJobCanceled && status != kKibJobAborted)
            return false;
    }
    return count > 0;
}

int TframTaskManager::SelectedCount() const {
    return static_cast<int>(cxgdbbtblTaskManager->selectionModel()->selectedRows().size());
}

int32_t TframTaskManager::GetSelectedReferenceId(int n) const {
    return SelectedValue(n, QStringLiteral("CVKDNJ_REFERENCE_ID")).toInt();
}

void TframTaskManager::GetSelectedTask(int n, TKibRoTaskTaskInfoRec& Job) const {
    try {
        (void)list_->FindTaskById(SelectedValue(n, QStringLiteral("CVKDNJ_ID")).toInt(), Job);
    } catch (const std::exception& e) {
        const auto* ours = dynamic_cast<const Exception*>(&e);
        throw Exception(kCalledFrom.arg(QStringLiteral("UpdateTaskStatus"),
                                        ours ? ours->Message() : QString::fromUtf8(e.what())));
    }
}

bool TframTaskManager::IsEmpty() const {
    return model_->rowCount() == 0;
}

bool TframTaskManager::SelectionHasNoCommentTasks() const {
    for (int n = 0; n < SelectedCount(); ++n) {
        const int type = SelectedValue(n, QStringLiteral("CVKDNJ_TYPE")).toInt();
        if (type >= 106 && type <= 110)
            return false;
    }
    return true;
}

void TframTaskManager::cxgdbbtblTaskManagerMouseUp(Qt::MouseButton button, int x, int y) {
    if (button == Qt::RightButton && OnContextMenu)
        OnContextMenu(x, y);
}

bool TframTaskManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxgdbbtblTaskManager->viewport() &&
        event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        cxgdbbtblTaskManagerMouseUp(mouse->button(), at.x(), at.y());
    }
    return QFrame::eventFilter(watched, event);
}
