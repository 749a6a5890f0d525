/*
 * Builds an in-memory table with one root row and a row for each article state, and keeps one
 * module instance for the whole program. The constructor defines the columns, clones a second
 * cursor filtered to leave out the root, and only then fills the rows. Both cursors work on the
 * same data but keep their own position, so a choice made in the summary reaches the main table
 * through SyncFromSummary.
 */
#include "KibDataArticleStatusView.h"

#include "KibDataSupport.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<TdmArticleStatusView> gModule;

QString ResourceText(const char* text) {
    return QCoreApplication::translate("Tarnwick", text);
}

const QString kType = QStringLiteral("StatusType");

}  // namespace

TdmArticleStatusView* dmArticleStatusView() {
    return gModule.get();
}

void SetdmArticleStatusView(std::unique_ptr<TdmArticleStatusView> module) {
    // The new module is in place before the old one is destroyed, so code run by the old
    // destructor already gets the new pointer.
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

const QList<TVeyArticleStatusRec>& TdmArticleStatusView::StatusTable() {
    // Sequence, not list position, orders the rows: All Entries is added first but sorts last with
    // 7.
    static const QList<TVeyArticleStatusRec> table = {
        {ResourceText("All Entries"), 1, 7}, {ResourceText("To be Synchronized"), 3, 2},
        {ResourceText("Draft"), 4, 3},       {ResourceText("Locked"), 5, 4},
        {ResourceText("Private"), 6, 5},     {ResourceText("Shared"), 7, 6},
    };
    return table;
}

TdmArticleStatusView::TdmArticleStatusView() {
    cdsArticleStatus.AddField(QStringLiteral("Id"), TFieldType::AutoInc);
    cdsArticleStatus.AddField(QStringLiteral("Pid"), TFieldType::Integer);
    cdsArticleStatus.AddField(QStringLiteral("StatusName"), TFieldType::String, 50);
    cdsArticleStatus.AddField(kType, TFieldType::Integer);
    cdsArticleStatus.AddField(QStringLiteral("SequenceIndex"), TFieldType::Integer);
    cdsArticleStatus.CreateDataSet();
    cdsArticleStatus.SetIndexFieldNames(QStringLiteral("SequenceIndex"));
    cdsStatusSummaryView.CloneCursor(cdsArticleStatus, true);
    cdsStatusSummaryView.SetIndexFieldNames(QStringLiteral("SequenceIndex"));
    // FillStatusList gives type 0 to the root alone, so this leaves out just that row.
    cdsStatusSummaryView.SetFilter(QStringLiteral("StatusType <> %1").arg(0));
    cdsStatusSummaryView.SetFiltered(true);
    FillStatusList();
}

TdmArticleStatusView::~TdmArticleStatusView() = default;

int TdmArticleStatusView::AddStatus(const QString& name, int type, int parentId, int sequence) {
    TKibControlsOff off(cdsArticleStatus);
    cdsArticleStatus.Append();
    cdsArticleStatus.SetFieldValue(QStringLiteral("Pid"), parentId);
    cdsArticleStatus.SetFieldValue(QStringLiteral("StatusName"), name);
    cdsArticleStatus.SetFieldValue(kType, type);
    cdsArticleStatus.SetFieldValue(QStringLiteral("SequenceIndex"), sequence);
    cdsArticleStatus.Post();
    // Id is AutoInc, so it is read back after the row is posted; FillStatusList needs the root's
    // value as Pid for the others.
    return cdsArticleStatus.FieldValue(QStringLiteral("Id")).toInt();
}

void TdmArticleStatusView::FillStatusList() {
    const int root = AddStatus(QStringLiteral("Pennolo"), 0, 0, 0);
    for (const TVeyArticleStatusRec& status : StatusTable())
        (void)AddStatus(status.Name, status.StatusType, root, status.Sequence);
    LocateStatusType(1);
}

void TdmArticleStatusView::LocateStatusType(int type) {
    TKibControlsOff off(cdsArticleStatus);
    (void)cdsArticleStatus.Locate(kType, type);
}

int TdmArticleStatusView::GetFocusedStatusType() {
    // -1 means no row at all, since 0 is the root's own type.
    return cdsArticleStatus.IsEmpty() ? -1 : cdsArticleStatus.FieldValue(kType).toInt();
}

void TdmArticleStatusView::SyncFromSummary() {
    if (cdsStatusSummaryView.IsEmpty())
        return;
    TKibControlsOff off(cdsArticleStatus);
    (void)cdsArticleStatus.Locate(QStringLiteral("Id"),
                                  cdsStatusSummaryView.FieldValue(QStringLiteral("Id")));
}
