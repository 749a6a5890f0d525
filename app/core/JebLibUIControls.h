#pragma once

#include <QLineEdit>
#include <QList>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>
#include <functional>

class QTimer;
class QMenu;
class QPainter;

// A button edit whose buttons draw only their glyphs; with read-only
// buttons the cell text is read-only while the buttons still click.
class TJebcxButtonEdit;
class TJebcxButtonEditProperties {
public:
    explicit TJebcxButtonEditProperties(TJebcxButtonEdit* edit) : edit_(edit) {}
    void SetReadOnlyButtons(bool flag);
    [[nodiscard]] bool ReadOnlyButtons() const { return readOnlyButtons_; }

private:
    TJebcxButtonEdit* edit_;
    bool readOnlyButtons_ = false;
};

// The button edit's view: after each button is laid out it is marked
// transparent, so only its glyph is drawn.
class TJebcxButtonEditViewData {
public:
    static void CalculateButton(QToolButton& button);
    [[nodiscard]] static bool IsTransparent(const QToolButton& button);
};

class TJebcxButtonEdit : public QLineEdit {
public:
    explicit TJebcxButtonEdit(QWidget* parent = nullptr);
    [[nodiscard]] TJebcxButtonEditProperties& Properties() { return properties_; }
    // A transparent glyph button at the right end.
    QToolButton* AddButton(const QIcon& glyph);
    [[nodiscard]] const QList<QToolButton*>& Buttons() const { return buttons_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();
    TJebcxButtonEditProperties properties_;
    QList<QToolButton*> buttons_;
};

// The progress bar's settings: whether it paints in the system's own style.
class TJebcxProgressBarProperties {
public:
    void SetNativeStyle(bool value) { nativeStyle_ = value; }
    [[nodiscard]] bool NativeStyle() const { return nativeStyle_; }

private:
    bool nativeStyle_ = false;
};

class TJebcxProgressBar;
// The progress bar's view: the native style is switched on before every
// paint, whatever a skin or a caller set.
class TJebcxProgressBarViewData {
public:
    static void Paint(TJebcxProgressBar& bar, QPainter& painter);
};

// Always painted in the system's own style, whatever the skin.
class TJebcxProgressBar : public QProgressBar {
public:
    explicit TJebcxProgressBar(QWidget* parent = nullptr);
    [[nodiscard]] TJebcxProgressBarProperties& Properties() { return properties_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TJebcxProgressBarViewData;
    TJebcxProgressBarProperties properties_;
};

// The popup edit's settings: a left click in the text opens the popup
// exactly when the cursor is hidden, and the text is always editable (the
// hidden cursor does not make it a no-edit field).
class TJebcxPopupEditProperties {
public:
    enum class TEditingStyle { Editable, NoEdit };
    void SetHideCursor(bool value) { hideCursor_ = value; }
    [[nodiscard]] bool HideCursor() const { return hideCursor_; }
    [[nodiscard]] bool ClickOpensPopup(Qt::MouseButton button) const {
        return hideCursor_ && button == Qt::LeftButton;
    }
    [[nodiscard]] TEditingStyle EditingStyle() const { return TEditingStyle::Editable; }

private:
    bool hideCursor_ = false;
};

// An editable text with a drop-down; a click in the text opens it when the
// cursor is hidden.
class TJebcxPopupEdit : public QLineEdit {
public:
    explicit TJebcxPopupEdit(QWidget* parent = nullptr);
    void SetPopupControl(QWidget* popup);
    [[nodiscard]] QWidget* PopupControl() const { return popup_; }
    [[nodiscard]] TJebcxPopupEditProperties& Properties() { return properties_; }
    void SetHideCursor(bool value) { properties_.SetHideCursor(value); }
    [[nodiscard]] bool HideCursor() const { return properties_.HideCursor(); }
    // Created with the native look switched off.
    [[nodiscard]] bool NativeLook() const { return false; }
    void DropDown();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* popup_ = nullptr;
    TJebcxPopupEditProperties properties_;
};

// The navigation pane's header text: "View By: %s" with the active group's
// caption stripped of its accelerator marks, or empty without a group.
class TJebdxNavBarSkinNavPanePainter {
public:
    static constexpr int kViewId = 50;
    [[nodiscard]] static QString ViewName();
    [[nodiscard]] static QString HeaderText(bool hasActiveVisibleGroup, const QString& caption);
    [[nodiscard]] static QString StripHotkey(const QString& caption);
    // The text rectangle: the header minus its margins, right of the image.
    [[nodiscard]] static QRect TextRect(const QRect& header, const QMargins& margins,
                                        int imageWidth);
};
// The registered navigation-bar views by id (the painter is view 50).
[[nodiscard]] QString NavBarViewName(int id);

// The search box: borderless, grey placeholder text, state in the tag.
class TJebcxTextEdit : public QLineEdit {
public:
    explicit TJebcxTextEdit(QWidget* parent = nullptr);
    ~TJebcxTextEdit() override;

    void SetPlaceholder(const QString& text);
    void SetTextQuietly(const QString& text);
    // -1 placeholder shown, 0 empty, 1 user text.
    void SetState(int state);
    [[nodiscard]] int Tag() const { return tag_; }
    [[nodiscard]] QTimer* SelectTimer() const { return timer_; }
    [[nodiscard]] static QString SkinName();

    std::function<void()> OnChange;  // the user's text changed

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TextChanged();
    QTimer* timer_ = nullptr;
    QString placeholder_;
    int tag_ = -1;
    bool quiet_ = false;
};

// The colour button with a drop-down of colours, "Default Color" and
// "More Colors...".
class TJebJvOfficeColorButton : public QToolButton {
public:
    explicit TJebJvOfficeColorButton(QWidget* parent = nullptr);
    [[nodiscard]] QColor SelectedColor() const { return color_; }
    void SetSelectedColor(const QColor& color);
    [[nodiscard]] QMenu* DropDown() const { return menu_; }
    std::function<void(const QColor&)> OnColorChange;

private:
    void Choose(const QColor& color);
    QMenu* menu_ = nullptr;
    QColor color_;
};

// The drag object of record lists: the dragged rows' ids; a special drop
// shows the copy cursor.
class TJovDragRecordControlObject final : public QMimeData {
public:
    QList<int32_t> Ids;

    static constexpr int crDrag = -12;
    static constexpr int crNoDrop = -13;
    static constexpr int crDragCopy = 2100;

    // Asked on every move: is this drag a special drop?
    std::function<bool()> IsSpecialDrop;
    [[nodiscard]] int GetDragCursor(bool accepted, int x, int y);
    [[nodiscard]] bool GetSpecialDrop() const { return specialDrop_; }
    [[nodiscard]] static Qt::CursorShape CursorShape(int cursor);

private:
    bool specialDrop_ = false;
};
