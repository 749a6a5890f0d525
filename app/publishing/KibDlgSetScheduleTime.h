#pragma once

#include "DateTime.h"
#include "JovForms.h"

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;

// The time at which a post goes out, for the current item or for all items
// of a list, optionally with an interval between them.
class TfrmKibDlgSetScheduleTime : public TfrmJovDialog {
public:
    using TClock = std::function<TDateTime()>;

    explicit TfrmKibDlgSetScheduleTime(QWidget* parent = nullptr);

    // Kind 0 blogs, 1 micro-blogs. Time in: the preset (NoDateTime: now);
    // out: the chosen minute. Mode out: 0 current only, 1 all not yet
    // scheduled, 2 all. The outputs are untouched on Cancel.
    bool Execute(int TargetKind, TDateTime& Time, int& Interval, int& ApplyMode);

    // Where "now" comes from (tests); empty: the system clock.
    static void SetClock(TClock Clock);

    [[nodiscard]] QDateEdit* cxdeDate() const { return date_; }
    [[nodiscard]] QTimeEdit* cxteTime() const { return time_; }
    [[nodiscard]] QRadioButton* rbCurrent() const { return current_; }
    [[nodiscard]] QRadioButton* rbAll() const { return all_; }
    [[nodiscard]] QCheckBox* cxchkSkipScheduled() const { return skip_; }
    [[nodiscard]] QCheckBox* cxchkInterval() const { return intervalBox_; }
    [[nodiscard]] QSpinBox* cxseInterval() const { return interval_; }
    [[nodiscard]] QPushButton* btnOk() const { return ok_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

protected:
    void acOkExecute() override;

private:
    void UpdateStates();
    void ResetToNow();
    [[nodiscard]] TDateTime Chosen() const;

    QDateEdit* date_ = nullptr;
    QPushButton* today_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QRadioButton* current_ = nullptr;
    QRadioButton* all_ = nullptr;
    QCheckBox* skip_ = nullptr;
    QCheckBox* intervalBox_ = nullptr;
    QLabel* intervalLabel_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QLabel* unit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
