/*
 * Declares a strip widget that keeps a range index and a comment status and tells its host about
 * changes through std::function members. The host sets the strip up with the Set and Show methods,
 * reads the two values back, and reacts in the callbacks. The callbacks start out empty, so until
 * the host assigns them a change goes nowhere. The child widgets are handed out as plain pointers
 * for reading and layout.
 */
#pragma once

#include "DateTime.h"

#include <QDate>
#include <QPoint>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QToolButton;
class TJovGradientPanel;
class TframSpecialHint;
struct TJovThemeInfoRec;

// The strip above the library's lists: a date range, the comment status of
// comment lists and a hint line that the host fills. It builds no query; the
// host reads the range index and the status.
class TframDataFilterPanel : public QWidget {
public:
    // The article pane passes the same number as a literal when it loads a page tree, so the two
    // have to change together.
    static constexpr int kRangeAll = 7;
    static constexpr int kBackgroundHeight = 30;
    static constexpr int kHintHeight = 24;

    explicit TframDataFilterPanel(QWidget* owner = nullptr);
    ~TframDataFilterPanel() override;

    [[nodiscard]] int GetLayoutIndex() const;
    void SetLayoutIndex(int index);
    void SetFilterBarVisible(bool visible);
    [[nodiscard]] bool FilterBarVisible() const { return filterBarVisible_; }
    void SetFilterCaption(const QString& text);
    void SetHintText(const QString& text);
    void SetHintKind(bool kind2);
    void UpdateHintArea(bool hideHint);
    void HintClicked();
    // A bit mask indexed by status number: status s sits at bit 1 << s. Statuses 1 and 3 give 2 +
    // 8 = 10, and bit 0 stays unused.
    void SetAvailableCommentStatuses(uint16_t statuses);
    void ShowStatusButtons(bool button, bool arrows);
    void HideStatusButtons() { ShowStatusButtons(false, false); }
    void SelectCommentStatus(int status);
    [[nodiscard]] int NextCommentStatus(int status) const;
    [[nodiscard]] int PrevCommentStatus(int status) const;
    [[nodiscard]] int SelectedCommentStatus() const { return status_; }
    void cxbtnNextStatusClick();
    void cxbtnPrevStatusClick();
    // Always handled: the button shows no menu of its own.
    bool cxbtnPostCommentStatusDropDownMenuPopup();
    void RearmStatusMenu() { statusMenuArmed_ = true; }
    [[nodiscard]] bool IsDateInLayout(TDateTime date) const;
    void ApplyTheme(const TJovThemeInfoRec& theme);
    [[nodiscard]] static QString CommentStatusCaption(int status);

    // Today's date for IsDateInLayout; tests set another day.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // The host's handler stores the index and reloads its view, so the host takes this callback
    // off while it sets a stored index.
    std::function<void(int index)> OnLayoutChanged;
    // The host writes its answer into handled: true means it has dealt with the click itself.
    std::function<void(bool& handled)> OnHintClosing;
    std::function<void(const QPoint& screenPoint, uint16_t statuses)> OnCommentStatusMenu;
    std::function<void(int status)> OnCommentStatusChanged;

    [[nodiscard]] TJovGradientPanel* lmdpnfFilterBackground() const { return background_; }
    [[nodiscard]] QComboBox* cxcbLayout() const { return layout_; }
    [[nodiscard]] QLabel* lblFilter() const { return label_; }
    [[nodiscard]] TframSpecialHint* SpecialHint() const { return hint_; }
    [[nodiscard]] QToolButton* cxbtnPostCommentStatus() const { return status_button_; }
    [[nodiscard]] QToolButton* cxbtnPrevStatus() const { return prev_; }
    [[nodiscard]] QToolButton* cxbtnNextStatus() const { return next_; }
    [[nodiscard]] bool HasStatusDropDown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cxcbLayoutPropertiesChange();
    void PlaceControls();
    [[nodiscard]] bool AnyStatusAvailable() const;

    TJovGradientPanel* background_ = nullptr;
    QLabel* label_ = nullptr;
    TJovGradientPanel* line_ = nullptr;
    QComboBox* layout_ = nullptr;
    TJovGradientPanel* hintLine_ = nullptr;
    QToolButton* status_button_ = nullptr;
    QToolButton* dropDown_ = nullptr;
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
    TframSpecialHint* hint_ = nullptr;
    bool filterBarVisible_ = true;
    bool statusMenuArmed_ = true;
    bool hintKind2_ = false;
    uint16_t available_ = 0;
    int status_ = 0;
};
