/*
 * Keeps a thirteen-row in-memory table, one root row with the twelve months beneath it, and fills
 * in how many articles each month of a chosen year holds. Load writes the fixed rows with zero
 * counts, then LoadYear puts the year's figures into them, and Refresh repeats that for the last
 * year asked for. Each controller works through its own cursors cloned from that table, so its
 * position and root filter are separate from the module's. The module owns the controllers and is
 * itself held by a file-level pointer.
 */
#include "KibDataArticleMonthView.h"

#include "KibDataArticle.h"
#include "KibDataSupport.h"
#include "KibDataTavrickDB.h"

#include <QCoreApplication>

namespace {

std::unique_ptr<TdmArticleMonthViewMode> gModule;

struct TKibArticleMonthViewInfoRec {
    int Month;
    int MonthParent;
    const char* MonthName;
    int ArticleCount;
    int ImageIndex;
};

// The root row has Month -1, and the months name it through MonthParent -1. Code below relies on
// the root being the only row whose Month is not positive.
const TKibArticleMonthViewInfoRec kMonthRows[] = {
    {-1, 0, QT_TRANSLATE_NOOP("Tarnwick", "Pennolo"), 0, 35},
    {1, -1, QT_TRANSLATE_NOOP("Tarnwick", "January"), 0, 35},
    {2, -1, QT_TRANSLATE_NOOP("Tarnwick", "February"), 0, 35},
    {3, -1, QT_TRANSLATE_NOOP("Tarnwick", "March"), 0, 35},
    {4, -1, QT_TRANSLATE_NOOP("Tarnwick", "April"), 0, 35},
    {5, -1, QT_TRANSLATE_NOOP("Tarnwick", "May"), 0, 35},
    {6, -1, QT_TRANSLATE_NOOP("Tarnwick", "June"), 0, 35},
    {7, -1, QT_TRANSLATE_NOOP("Tarnwick", "July"), 0, 35},
    {8, -1, QT_TRANSLATE_NOOP("Tarnwick", "August"), 0, 35},
    {9, -1, QT_TRANSLATE_NOOP("Tarnwick", "September"), 0, 35},
    {10, -1, QT_TRANSLATE_NOOP("Tarnwick", "October"), 0, 35},
    {11, -1, QT_TRANSLATE_NOOP("Tarnwick", "November"), 0, 35},
    {12, -1, QT_TRANSLATE_NOOP("Tarnwick", "December"), 0, 35},
};

// Builds the display text from the other two fields: "March" with 12 articles becomes "March
// (12)", while a count of 0 leaves the bare name.
void CalcMonthFields(TClientDataSet& ds) {
    const QString name = ds.FieldValue(QStringLiteral("MonthName")).toString();
    const int count = ds.FieldValue(QStringLiteral("ArticleCount")).toInt();
    ds.SetFieldValue(QStringLiteral("MonthNameWithCount"),
                     count != 0 ? QStringLiteral("%1 (%2)").arg(name).arg(count) : name);
}

}  // namespace

TdmArticleMonthViewMode* dmArticleMonthViewMode() {
    return gModule.get();
}

void SetdmArticleMonthViewMode(std::unique_ptr<TdmArticleMonthViewMode> module) {
    // The new module is in place before the old one is destroyed, so code run by the old
    // destructor that asks for the module gets the new one, or null.
    auto old = std::exchange(gModule, std::move(module));
    old.reset();
}

// TKibArticleMonthViewDataController

TKibArticleMonthViewDataController::TKibArticleMonthViewDataController(TClientDataSet& DataSet)
    : view_(QStringLiteral("cdsView")), lookup_(QStringLiteral("cdsLookup")) {
    view_.CloneCursor(DataSet, true);
    lookup_.CloneCursor(view_, true);
}

TKibArticleMonthViewDataController::~TKibArticleMonthViewDataController() = default;

// Returns 1 to 12 for a month, -1 when the root row is current, and 0 when there is no row to
// read.
int TKibArticleMonthViewDataController::GetFocusedMonth() {
    if (!view_.Active() || view_.IsEmpty())
        return 0;
    return view_.FieldValue(QStringLiteral("Month")).toInt();
}

void TKibArticleMonthViewDataController::FocusMonth(int Month) {
    if (!view_.Active())
        return;
    TKibControlsOff off(view_);
    (void)view_.Locate(QStringLiteral("Month"), Month);
}

void TKibArticleMonthViewDataController::SetShowRoot(bool ShowRoot) {
    showRoot_ = ShowRoot;
    if (ShowRoot) {
        view_.SetFiltered(false);
        view_.SetFilter(QString());
        return;
    }
    // Drops only the root row, since -1 fails the test and 1 to 12 pass.
    view_.SetFilter(QStringLiteral("Month > 0"));
    view_.SetFiltered(true);
}

// TdmArticleMonthViewMode

TdmArticleMonthViewMode::TdmArticleMonthViewMode() {
    cdsMonthViewMode.AddField(QStringLiteral("Month"), TFieldType::Integer);
    cdsMonthViewMode.AddField(QStringLiteral("MonthParent"), TFieldType::Integer);
    cdsMonthViewMode.AddField(QStringLiteral("MonthName"), TFieldType::String, 20);
    cdsMonthViewMode.AddField(QStringLiteral("ArticleCount"), TFieldType::Integer);
    cdsMonthViewMode.AddField(QStringLiteral("ImageIndex"), TFieldType::Integer);
    cdsMonthViewMode.AddField(QStringLiteral("MonthNameWithCount"), TFieldType::String, 50,
                              TFieldKind::InternalCalc);
    cdsMonthViewMode.SetOnCalcFields(CalcMonthFields);
    // The fields and the calculation handler are set up before the data set is created, and the
    // clone is taken only once it exists.
    cdsMonthViewMode.CreateDataSet();
    cdsMonthViewModeProcess.CloneCursor(cdsMonthViewMode, true);
}

TdmArticleMonthViewMode::~TdmArticleMonthViewMode() {
    // The controllers hold cursors cloned from cdsMonthViewMode, so they go first, whatever the
    // order of the members.
    controllers_.clear();
}

// The module keeps ownership; the returned pointer is valid until RemoveController is called with
// it or the module is destroyed.
TKibArticleMonthViewDataController* TdmArticleMonthViewMode::CreateController() {
    controllers_.push_back(std::make_unique<TKibArticleMonthViewDataController>(cdsMonthViewMode));
    return controllers_.back().get();
}

// Destroys the controller with this address; a pointer that is not in the list changes nothing.
void TdmArticleMonthViewMode::RemoveController(TKibArticleMonthViewDataController* Controller) {
    std::erase_if(controllers_, [Controller](const auto& c) { return c.get() == Controller; });
}

// Fetches the interface on first use and keeps it. Without a root the result is null, and the next
// call tries again.
ILannixArticle* TdmArticleMonthViewMode::ArticleDomain() {
    if (!article_ && LannixRoot())
        LannixRoot()->GetArticle(article_.put());
    return article_.get();
}

// Rebuilds all rows, translating the names anew and setting the counts back to 0; LoadYear has to
// run afterwards to fill them.
void TdmArticleMonthViewMode::Load() {
    (void)ArticleDomain();
    TKibControlsOff off(cdsMonthViewMode);
    const bool hadRows = !cdsMonthViewMode.IsEmpty();
    // The current month is remembered because emptying the set loses the position; it is sought
    // again once the rows are back.
    const int kept = hadRows ? cdsMonthViewMode.FieldValue(QStringLiteral("Month")).toInt() : 0;
    cdsMonthViewMode.EmptyDataSet();
    for (const TKibArticleMonthViewInfoRec& r : kMonthRows) {
        cdsMonthViewMode.Append();
        cdsMonthViewMode.SetFieldValue(QStringLiteral("Month"), r.Month);
        cdsMonthViewMode.SetFieldValue(QStringLiteral("MonthParent"), r.MonthParent);
        cdsMonthViewMode.SetFieldValue(QStringLiteral("MonthName"),
                                       QCoreApplication::translate("Tarnwick", r.MonthName));
        cdsMonthViewMode.SetFieldValue(QStringLiteral("ArticleCount"), r.ArticleCount);
        cdsMonthViewMode.SetFieldValue(QStringLiteral("ImageIndex"), r.ImageIndex);
        cdsMonthViewMode.Post();
    }
    if (!hadRows || !cdsMonthViewMode.Locate(QStringLiteral("Month"), kept))
        cdsMonthViewMode.First();
    loaded_ = true;
}

void TdmArticleMonthViewMode::LoadYear(int Year) {
    // A year asked for before the first load loads the rows first.
    if (!loaded_)
        Load();
    // Remembered for Refresh, where 0 stands for no year loaded yet.
    year_ = Year;
    // The day counts the calendar already holds spare a scan of every entry.
    TKibArticleYearlyCountArray counts;
    const TdmArticle* articles = dmArticle();
    if (!articles || !articles->GetYearlyCounts(Year, counts)) {
        // Asked only when the article module is absent or has not read its day counts. If this
        // source is missing too, counts stays empty and every row gets 0.
        if (ILannixArticle* article = ArticleDomain())
            article->GetYearlyCounts(Year, counts);
    }
    const int kept = cdsMonthViewMode.FieldValue(QStringLiteral("Month")).toInt();
    TKibControlsOff off(cdsMonthViewMode);
    for (cdsMonthViewMode.First(); !cdsMonthViewMode.Eof(); cdsMonthViewMode.Next()) {
        const int month = cdsMonthViewMode.FieldValue(QStringLiteral("Month")).toInt();
        // Starting from 0 clears the previous year's figure for a month that has no entry in
        // counts. With the single entry {3, 12}, March gets 12 and every other row 0.
        int count = 0;
        for (const TKibArticleYearlyCountRec& pair : counts) {
            if (pair.Month == month) {
                count = pair.ArticleCount;
                break;
            }
        }
        cdsMonthViewMode.Edit();
        cdsMonthViewMode.SetFieldValue(QStringLiteral("ArticleCount"), count);
        cdsMonthViewMode.Post();
    }
    // The loop ran past the last row, so the month that was current before it is looked up again.
    if (!cdsMonthViewMode.Locate(QStringLiteral("Month"), kept))
        cdsMonthViewMode.First();
}

void TdmArticleMonthViewMode::Refresh() {
    if (year_ != 0)
        LoadYear(year_);
}

// Searches through a separate cursor so that the current row of cdsMonthViewMode stays put. The
// figure belongs to the year loaded last; an unknown month gives 0.
int TdmArticleMonthViewMode::GetMonthArticleCount(int Month) {
    if (!cdsMonthViewModeProcess.Locate(QStringLiteral("Month"), Month))
        return 0;
    return cdsMonthViewModeProcess.FieldValue(QStringLiteral("ArticleCount")).toInt();
}

// Returns the module itself so that another call can be chained.
TdmArticleMonthViewMode* TdmArticleMonthViewMode::SetFilter(const QString& Text) {
    filter_ = Text;
    return this;
}
