#pragma once

#include "DateTime.h"

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class TJovThemeClient;
class TKibArticleMonthViewDataController;
struct TJovThemeInfoRec;

// The calendar drawing options of the options store.
struct TJovCalendarDrawOptions {
    int32_t HideCalImage = 0;
    int32_t CalBackColor = 0xFFFFFF;
    int32_t CalHeadColor = 0xEEDACB;
    int32_t DaySelectedColor = 0xFFFFFF;
    int32_t SelectedDateStyle = 0;
    int32_t DaySelectedBackColor = 0xD16180;
    int32_t DateColor = 0x0000FF;
    int32_t DateStyle = 3;
    int32_t DateBackColor = 0xFCE9F1;

    // From the options store; a missing option is written with its default.
    [[nodiscard]] static TJovCalendarDrawOptions Read();
};

// How one day cell is drawn; Changed false leaves the default drawing.
struct TJovDayCellLook {
    bool Changed = false;
    QColor Text;
    QColor Back;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StyleKept = false;  // a style value outside the known ones
};
[[nodiscard]] TJovDayCellLook DayCellLook(const TJovCalendarDrawOptions& options, bool selected,
                                          bool highlighted);

// A month calendar that draws its days with the calendar options: selected
// days and (while event days are shown in bold) days that hold articles.
class TJebDateNavigator : public QCalendarWidget {
public:
    explicit TJebDateNavigator(QWidget* parent = nullptr);

    void SetEventDays(QSet<QDate> days);
    [[nodiscard]] bool HasEvents(const QDate& day) const { return events_.contains(day); }
    void SetBoldEventDays(bool bold);
    [[nodiscard]] bool BoldEventDays() const { return boldEvents_; }
    // Options given here are used in place of the store's (tests, previews).
    void SetDrawOptions(std::optional<TJovCalendarDrawOptions> options);
    // The articles' days from the article module's list by date.
    void LoadArticleDays();

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    void ApplyHeaderColor();

    QSet<QDate> events_;
    bool boldEvents_ = true;
    std::optional<TJovCalendarDrawOptions> options_;
};

// The side panel of the article date view: a day calendar, or the twelve
// months of a year with their article counts, a year box and a small month
// calendar.
class TframCalendar : public QWidget {
public:
    explicit TframCalendar(QWidget* parent = nullptr);
    ~TframCalendar() override;

    void GoToDate(TDateTime date);
    void SetViewMode(uint8_t mode);
    [[nodiscard]] uint8_t GetViewMode() const;
    void SetYear(int year);
    void SetMonthFilter(int value);
    void FocusMonth(int month);
    void ShowMonthCalendar(bool expanded);
    [[nodiscard]] bool IsMonthCalendarShown() const { return expanded_; }
    void RefreshMonths();
    void RefreshMonthCounts();
    void RefreshCalendar();
    void SetHighlightDates(bool on);

    // The day-mode date, the month calendar's date, the focused month (0 for
    // none) and the year of the year box.
    [[nodiscard]] TDateTime GetDate() const;
    [[nodiscard]] TDateTime GetMonthCalendarDate() const;
    [[nodiscard]] int GetFocusedMonth() const;
    [[nodiscard]] int GetYear() const;

    [[nodiscard]] TJebDateNavigator* cxdnavArticle() const { return dayNav_; }
    [[nodiscard]] TJebDateNavigator* cxdnavMonthViewCalendar() const { return monthNav_; }
    [[nodiscard]] QSpinBox* cxsedYearSelection() const { return year_; }
    [[nodiscard]] QTreeWidget* cxdbtlMonthViewMode() const { return months_; }
    [[nodiscard]] QWidget* pnMonthViewCalendar() const { return monthPanel_; }

    std::function<void(TDateTime start, TDateTime finish)> OnDaySelectionChanged;
    std::function<void(int month, int year)> OnMonthChosen;
    std::function<void(TDateTime date)> OnMonthCalendarDateChanged;

private:
    void BuildMonthPage(QWidget* page);
    void LoadYearMonths(int year);
    void YearEdited(int value);
    void MonthFocused();
    void MonthCalendarChanged();
    void MoveMonthCalendar();
    void UpdateMonthCalendarVisibility();
    void ApplyTheme(const TJovThemeInfoRec& theme);

    QStackedWidget* pages_ = nullptr;
    TJebDateNavigator* dayNav_ = nullptr;
    TJebDateNavigator* monthNav_ = nullptr;
    QTreeWidget* months_ = nullptr;
    QSpinBox* year_ = nullptr;
    QWidget* monthPanel_ = nullptr;
    QWidget* strip_ = nullptr;
    QLabel* showImage_ = nullptr;
    QLabel* hideImage_ = nullptr;
    bool expanded_ = true;
    int shownYear_ = 0;
    bool monthHandler_ = true;
    bool periodHandler_ = true;
    TKibArticleMonthViewDataController* controller_ = nullptr;
    std::unique_ptr<TJovThemeClient> theme_;
};
