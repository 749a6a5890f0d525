/*
 * Turns search options into a request record, runs it through a worker thread and shows the
 * resulting summary in grids, with web searches opening as browser tabs beside them. Two flags
 * cover the hand-over between threads: an atomic one, and a plain one that belongs to the UI
 * thread. Surrounding windows take part through std::function hooks, and the finish hook runs on
 * the worker thread.
 */
#pragma once

#include "DataSet.h"
#include "Interfaces.h"
#include "KibSearchTypes.h"

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TframSearchBrowser;
class TKibDataSearchThread;
struct ILannix;

// What double-clicking a result row opens; set by the windows that own the
// editors.
struct TKibSearchResultOpeners {
    // Article and photo ids are 32-bit but note ids are 64-bit, so a note id must not pass through
    // an int32_t on its way here.
    std::function<void(int32_t id)> OpenArticle;
    std::function<void(qint64 id)> OpenNote;
    std::function<void(int32_t id)> OpenPhoto;
};
// Takes no frame argument, so the openers are not tied to one search window. Anything they capture
// has to stay valid for as long as a result row can still be opened.
void SetSearchResultOpeners(TKibSearchResultOpeners openers);

// Page kinds of the result pages.
inline constexpr int kSearchPageTips = 0;
inline constexpr int kSearchPageArticles = 1;
inline constexpr int kSearchPageNotes = 2;
inline constexpr int kSearchPagePhotos = 3;
// One past the last index of the four-element arrays busy_ and grids_: kinds 0 to 3 fit, 4 does
// not. Check for this kind before using a page kind as an index.
inline constexpr int kSearchPageWeb = 4;

// The body of the Search window: the options pane, the result pages and the
// web-search tabs.
class TframSearch : public QWidget {
public:
    explicit TframSearch(QWidget* parent = nullptr);
    // Must be defined where TKibDataSearchThread and TMessageWindow are complete types, because
    // the unique_ptr members delete them and this header only forward-declares both.
    ~TframSearch() override;

    [[nodiscard]] TKibSearchInfoRec BuildRequest();
    [[nodiscard]] bool ValidateRequest(const TKibSearchInfoRec& request);
    void StartSearch();
    void RunSearch(const TKibSearchInfoRec& request);
    void ApplyRequest(const TKibSearchInfoRec& request);
    void SelectModule(int16_t kind);
    // UI thread: shows the finished search.
    void ShowSearchResults(const TKibSearchSummaryRec& summary);
    // Waits for a running search, delivering its hand-over.
    void WaitForSearch();

    void OpenWebSearchTab(const QString& keyword, int16_t engine, bool activate);
    [[nodiscard]] TframSearchBrowser* CurrentBrowser() const;  // raises off a web tab
    void CopyFromBrowser();
    void SetWebEngine(int16_t engine);
    void GetCurrentPage(int& kind, int& count);
    void UpdateResultPanel();
    void OpenSelected(int kind);

    // From RunSearch until the results are shown.
    [[nodiscard]] bool Searching() const { return searching_.load() || resultsPending_; }
    // Refers to the member itself, not a snapshot; copy it if the values must survive a later
    // search.
    [[nodiscard]] const TKibSearchSummaryRec& LastSummary() const { return summary_; }
    [[nodiscard]] TClientDataSet& ResultDataSet(int kind);

    // Tests and a second store may search another root; the program's by
    // default.
    void SetLannixRoot(IPtr<ILannix> root);

    std::function<void(const QString& keyword)> OnSearchStart;
    // Must not touch widgets, since it runs off the UI thread. The summary is passed by mutable
    // reference, so a handler can change it in place. Assign the hook before a search starts:
    // replacing a std::function while another thread calls it is a data race.
    std::function<void(TKibSearchSummaryRec& summary)> OnSearchFinish;  // worker thread
    std::function<void()> OnResultMenu;
    std::function<void(int x, int y)> OnWebMenu;
    std::function<void(int x, int y)> OnEngineMenu;
    std::function<void(int kind, int count)> OnResultPageChange;
    std::function<void(bool shown)> OnInfoPaneChange;

    [[nodiscard]] QAction* acStartSearch() const { return acStartSearch_; }
    [[nodiscard]] QAction* acEditSelectedRecord() const { return acEditSelectedRecord_; }
    [[nodiscard]] QAction* acShowHideInfoBar() const { return acShowHideInfoBar_; }
    [[nodiscard]] QAction* acSearchOption() const { return acSearchOption_; }
    [[nodiscard]] QTabWidget* ResultPages() const { return pages_; }
    [[nodiscard]] QLineEdit* KeywordBox() const { return keyword_; }
    [[nodiscard]] QLabel* SummaryHint() const { return hint_; }
    [[nodiscard]] QLabel* Notice() const { return notice_; }
    [[nodiscard]] QTableView* Grid(int kind) const;

private:
    void ThreadFinished(TKibSearchSummaryRec& summary);
    void ResultPageChanged();
    void ToggleInfoPane();
    void CloseWebTab(int index);
    void RetitleWebTab(int index, const QString& keyword, int16_t engine);
    [[nodiscard]] int PageKind(int index) const;
    void DetachGrids();
    void AttachGrid(int kind);

    TKibSearchInfoRec request_;
    TKibSearchSummaryRec summary_;
    // Atomic so that both threads may use it. Searching() reads it first and falls through to the
    // plain resultsPending_ once it is false, which keeps Searching() itself a UI-thread call.
    std::atomic<bool> searching_{false};
    bool resultsPending_ = false;  // UI thread only
    // Members are destroyed in reverse order, so the data sets and hidden_ below go before this
    // one. Whatever the thread shares with them has to be settled before member destruction
    // begins.
    std::unique_ptr<TKibDataSearchThread> thread_;
    IPtr<ILannix> root_;
    // Needed beside root_ because a null pointer alone cannot tell "never set" from "set to null".
    bool rootSet_ = false;
    TClientDataSet articles_{QStringLiteral("cdsArticles")};
    TClientDataSet notes_{QStringLiteral("cdsNotes")};
    TClientDataSet photos_{QStringLiteral("cdsPhotos")};
    bool busy_[4] = {false, false, false, false};

    QWidget* options_ = nullptr;
    QCheckBox* entry_ = nullptr;
    QCheckBox* note_ = nullptr;
    QCheckBox* photo_ = nullptr;
    QCheckBox* web_ = nullptr;
    QComboBox* engine_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    QPushButton* go_ = nullptr;
    QCheckBox* newWindow_ = nullptr;
    QLabel* hint_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* grids_[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* notice_ = nullptr;
    QAction* acStartSearch_ = nullptr;
    QAction* acSearchOption_ = nullptr;
    QAction* acShowHideInfoBar_ = nullptr;
    QAction* acEditSelectedRecord_ = nullptr;
    bool pageChangeAttached_ = true;
    std::unique_ptr<class TMessageWindow> hidden_;
    class QProgressBar* busyBar_ = nullptr;
};
