#pragma once

#include "DataSet.h"

#include <memory>

// One state the article views can be narrowed to.
struct TVeyArticleStatusRec {
    QString Name;
    int16_t StatusType = 0;
    int32_t Sequence = 0;
};

// The fixed list of article states under one root row. Its rows never
// change after creation; every view bound to cdsArticleStatus shares its
// current row.
class TdmArticleStatusView {
public:
    TdmArticleStatusView();
    ~TdmArticleStatusView();
    TdmArticleStatusView(const TdmArticleStatusView&) = delete;
    TdmArticleStatusView& operator=(const TdmArticleStatusView&) = delete;

    int AddStatus(const QString& name, int type, int parentId, int sequence);
    void FillStatusList();
    void LocateStatusType(int type);
    [[nodiscard]] int GetFocusedStatusType();
    void SyncFromSummary();
    [[nodiscard]] static const QList<TVeyArticleStatusRec>& StatusTable();

    TClientDataSet cdsArticleStatus{QStringLiteral("cdsArticleStatus")};
    // Every state but the root row.
    TClientDataSet cdsStatusSummaryView{QStringLiteral("cdsStatusSummaryView")};
};

[[nodiscard]] TdmArticleStatusView* dmArticleStatusView();
void SetdmArticleStatusView(std::unique_ptr<TdmArticleStatusView> module);
