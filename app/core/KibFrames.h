#pragma once

#include "JebSkinManager.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

// A panel painted with a vertical gradient and an optional bottom line.
class TJovGradientPanel : public QWidget {
public:
    explicit TJovGradientPanel(QWidget* parent = nullptr);
    void SetGradient(const QColor& start, const QColor& end);
    void SetBevelColor(const QColor& color);  // invalid: no line
    [[nodiscard]] QColor GradientStart() const { return start_; }
    [[nodiscard]] QColor GradientEnd() const { return end_; }
    std::function<void()> OnClick;
    std::function<void(bool entered)> OnHover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor start_;
    QColor end_;
    QColor bevel_;
};

// The hint strip: picture, text and a bottom line; optionally clickable and
// lit under the mouse.
class TframSpecialHint : public QWidget {
public:
    explicit TframSpecialHint(QWidget* parent = nullptr);

    std::function<void(TframSpecialHint*)> OnClick;
    void DoClick();
    void SetClickable(bool value);
    [[nodiscard]] QString GetText() const;
    void SetText(const QString& text);
    void SetBackColor(const QColor& color);
    void SetTextColor(const QColor& color);
    void SetHoverBackColor(const QColor& color) { hoverBack_ = color; }
    void SetHoverTextColor(const QColor& color) { hoverText_ = color; }
    void SetHoverEnabled(bool value);
    void SetLineColor(const QColor& color);
    void SetHintKind(int kind);
    void ApplyTheme(const TJovThemeInfoRec& theme);
    [[nodiscard]] QColor CurrentBackColor() const { return shownBack_; }
    void MouseEnter();
    void MouseExit();

private:
    void ShowColors(const QColor& back, const QColor& text);

    TJovGradientPanel* panel_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* label_ = nullptr;
    TJovGradientPanel* bottomLine_ = nullptr;
    bool clickable_ = false;
    bool hoverEnabled_ = false;
    int kind_ = 1;
    QColor back_, text_, hoverBack_, hoverText_, shownBack_;
};

// A titled card with a footer that may offer "Show More".
class TframCardPanel : public QWidget {
public:
    explicit TframCardPanel(QWidget* parent = nullptr);

    std::function<void(TframCardPanel*)> OnShowMoreClick;
    std::function<void(TframCardPanel*, int x, int y)> OnMoreAction;
    std::function<void(TframCardPanel*)> OnHintClick;
    std::function<void(TframCardPanel*)> OnHeaderClick;

    void ApplyTheme(const TJovThemeInfoRec& theme);
    void SetHighlighted(bool value);
    void SetHeaderText(const QString& text);
    void SetFooterText(const QString& text);
    [[nodiscard]] QString FooterText() const;
    [[nodiscard]] QWidget* GetBackgroundPanel() const { return background_; }
    void SetHintText(const QString& text);
    void HideHint();
    void SetMoreActionVisible(bool value);
    void SetShowMoreCount(int shown, int total);
    [[nodiscard]] bool ShowsMore() const { return showMore_; }
    [[nodiscard]] bool MoreActionShown() const;
    [[nodiscard]] TframSpecialHint* Hint() const { return hint_; }
    void FooterClick();
    void FooterHover(bool entered);

private:
    void PaintHeader();

    TJovGradientPanel* header_ = nullptr;
    QLabel* headerText_ = nullptr;
    QWidget* background_ = nullptr;
    TJovGradientPanel* footer_ = nullptr;
    QLabel* footerText_ = nullptr;
    QPushButton* moreAction_ = nullptr;
    TframSpecialHint* hint_ = nullptr;
    TJovThemeInfoRec theme_;
    bool highlighted_ = false;
    bool moreActionForced_ = false;
    bool showMore_ = false;
};

// The two about pictures side by side.
class TframAboutImageForVey : public QWidget {
public:
    explicit TframAboutImageForVey(QWidget* parent = nullptr);
};

struct TKibViewItemInfoRec {
    int ViewId = 0;
    QString Caption;
    int PageIndex = -1;
};
using TKibViewItemInfoArray = std::vector<TKibViewItemInfoRec>;

// Pages switched by a view box.
class TframViewPageControl : public QWidget {
public:
    explicit TframViewPageControl(QWidget* parent = nullptr);

    struct TAddedView {
        int PageIndex = -1;
        QWidget* Page = nullptr;
    };
    std::function<void(int newViewId, int previousViewId)> OnViewChanged;

    TAddedView AddView(int viewId, const QString& caption, int imageIndex, int pageIndex);
    void SelectView(int viewId);
    [[nodiscard]] int GetSelectedViewId() const;
    [[nodiscard]] int GetSelectedPageIndex() const;
    void ApplyTheme(const TJovThemeInfoRec& theme);
    [[nodiscard]] QComboBox* cximgcbViewItem() const { return combo_; }
    [[nodiscard]] QStackedWidget* cxpcViewPage() const { return pages_; }

private:
    void ComboChanged(int index);
    void ShowSelectedPage();

    TJovGradientPanel* panel_ = nullptr;
    QComboBox* combo_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    TKibViewItemInfoArray views_;
    int lastViewId_ = -1;
    bool quiet_ = false;
};
