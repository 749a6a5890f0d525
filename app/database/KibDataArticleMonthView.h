#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "LannixArticleIntf.h"

#include <memory>
#include <vector>

// One view's cursor onto the month table, with a second cursor for lookups.
class TKibArticleMonthViewDataController {
public:
    explicit TKibArticleMonthViewDataController(TClientDataSet& DataSet);
    ~TKibArticleMonthViewDataController();
    TKibArticleMonthViewDataController(const TKibArticleMonthViewDataController&) = delete;
    TKibArticleMonthViewDataController& operator=(const TKibArticleMonthViewDataController&) =
        delete;

    [[nodiscard]] int GetFocusedMonth();
    void FocusMonth(int Month);
    void SetShowRoot(bool ShowRoot);
    [[nodiscard]] bool ShowRoot() const { return showRoot_; }

    [[nodiscard]] TClientDataSet& View() { return view_; }
    [[nodiscard]] TClientDataSet& LookupCursor() { return lookup_; }

private:
    TClientDataSet view_;
    TClientDataSet lookup_;
    bool showRoot_ = false;
};

// The article calendar by month: a root row and twelve month rows with the
// number of articles of the chosen year.
class TdmArticleMonthViewMode {
public:
    TdmArticleMonthViewMode();
    ~TdmArticleMonthViewMode();
    TdmArticleMonthViewMode(const TdmArticleMonthViewMode&) = delete;
    TdmArticleMonthViewMode& operator=(const TdmArticleMonthViewMode&) = delete;

    [[nodiscard]] TKibArticleMonthViewDataController* CreateController();
    void RemoveController(TKibArticleMonthViewDataController* Controller);
    void Load();
    void LoadYear(int Year);
    void Refresh();
    [[nodiscard]] int GetMonthArticleCount(int Month);
    TdmArticleMonthViewMode* SetFilter(const QString& Text);
    [[nodiscard]] int Year() const { return year_; }

    TClientDataSet cdsMonthViewMode{QStringLiteral("cdsMonthViewMode")};
    TClientDataSet cdsMonthViewModeProcess{QStringLiteral("cdsMonthViewModeProcess")};

private:
    [[nodiscard]] ILannixArticle* ArticleDomain();

    std::vector<std::unique_ptr<TKibArticleMonthViewDataController>> controllers_;
    IPtr<ILannixArticle> article_;
    int year_ = 0;
    bool loaded_ = false;
    QString filter_;
};

[[nodiscard]] TdmArticleMonthViewMode* dmArticleMonthViewMode();
void SetdmArticleMonthViewMode(std::unique_ptr<TdmArticleMonthViewMode> module);
