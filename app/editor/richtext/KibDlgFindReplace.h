/*
 * Declares the reusable find and replace form and the options it hands over with each request. The
 * owner sets the events, calls Open, and gets the options as plain numbers and flags that follow
 * the order of the combo boxes.
 */
#pragma once

#include "JovForms.h"

#include <QString>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The defaults match what the form preselects: downwards, from the beginning, with both checks
// off.
struct TKibFindReplaceOptionsRec {
    uint8_t Direction = 1;  // 0 up, 1 down
    uint8_t Start = 0;      // 0 from the beginning, 1 from the cursor
    bool MatchCase = false;
    bool WholeWord = false;
};

using TKibFindNextEvent = std::function<void(
    const QString& findText, const TKibFindReplaceOptionsRec& options, bool newSearch)>;
using TKibReplaceEvent =
    std::function<void(const QString& findText, const QString& replaceText, bool newSearch,
                       const TKibFindReplaceOptionsRec& options)>;

// The modeless find dialog a window keeps and reuses; it searches nothing
// itself but hands each request to its owner's events.
class TfrmKibDlgFindReplace : public TfrmJovDialog {
public:
    // With findOnly the replace tab is hidden, but its controls still exist.
    TfrmKibDlgFindReplace(QWidget* owner, bool findOnly);

    void Open();
    // Must run after each change of page, because the find controls have only one parent at a
    // time.
    void ArrangePage();

    // May stay empty; btnFindNext then does nothing.
    TKibFindNextEvent OnFindNext;
    // Needs OnReplaceAll set as well, and the other way round; with one missing, both buttons do
    // nothing.
    TKibReplaceEvent OnReplace;
    TKibReplaceEvent OnReplaceAll;

    [[nodiscard]] TKibFindReplaceOptionsRec ReadOptions() const;

    [[nodiscard]] QTabWidget* Pages() const { return pages_; }
    [[nodiscard]] QLineEdit* edtFind() const { return find_; }
    [[nodiscard]] QLineEdit* edtReplace() const { return replace_; }
    [[nodiscard]] QComboBox* cbDirection() const { return direction_; }
    [[nodiscard]] QComboBox* cbFindFrom() const { return start_; }
    [[nodiscard]] QCheckBox* chkMatchCase() const { return matchCase_; }
    [[nodiscard]] QCheckBox* chkWholeWord() const { return wholeWord_; }
    [[nodiscard]] QPushButton* btnFindNext() const { return findNext_; }
    [[nodiscard]] QPushButton* btnReplace() const { return replaceButton_; }
    [[nodiscard]] QPushButton* btnReplaceAll() const { return replaceAll_; }
    [[nodiscard]] QPushButton* btnCancel() const { return cancel_; }

protected:
    // Hides the form and keeps its state.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FindNextClick();
    void ReplaceClick(bool all);

    QTabWidget* pages_ = nullptr;
    QWidget* findPage_ = nullptr;
    QWidget* replacePage_ = nullptr;
    QLabel* findLabel_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLabel* replaceLabel_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QGroupBox* options_ = nullptr;
    QComboBox* direction_ = nullptr;
    QComboBox* start_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* replaceAll_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // Find text of the last request since Open, shared by find and replace to work out newSearch.
    QString lastSearch_;
};
