#include "JebLibUIControls.h"

#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTimer>
#include <QWidgetAction>

// TJebcxButtonEdit

void TJebcxButtonEditProperties::SetReadOnlyButtons(bool flag) {
    readOnlyButtons_ = flag;
    edit_->setReadOnly(flag);
}

TJebcxButtonEdit::TJebcxButtonEdit(QWidget* parent) : QLineEdit(parent), properties_(this) {}

QToolButton* TJebcxButtonEdit::AddButton(const QIcon& glyph) {
    auto* button = new QToolButton(this);
    button->setIcon(glyph);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    buttons_.append(button);
    PlaceButtons();
    return button;
}

void TJebcxButtonEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButtons();
}

void TJebcxButtonEdit::PlaceButtons() {
    const int side = height();
    int right = width();
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        right -= side;
        (*it)->setGeometry(right, 0, side, side);
        TJebcxButtonEditViewData::CalculateButton(**it);
    }
    setTextMargins(0, 0, width() - right, 0);
}

void TJebcxButtonEditViewData::CalculateButton(QToolButton& button) {
    if (IsTransparent(button))
        return;
    // Only the glyph: no button face.
    button.setAutoRaise(true);
    button.setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    button.setProperty("Transparent", true);
}

bool TJebcxButtonEditViewData::IsTransparent(const QToolButton& button) {
    return button.property("Transparent").toBool();
}

// TJebcxProgressBar

TJebcxProgressBar::TJebcxProgressBar(QWidget* parent) : QProgressBar(parent) {}

void TJebcxProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TJebcxProgressBarViewData::Paint(*this, painter);
}

void TJebcxProgressBarViewData::Paint(TJebcxProgressBar& bar, QPainter& painter) {
    bar.properties_.SetNativeStyle(true);
    QStyleOptionProgressBar option;
    bar.initStyleOption(&option);
    // The application's style, not a style sheet's or a skin's.
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, &option, &painter, &bar);
}

// TJebcxPopupEdit

TJebcxPopupEdit::TJebcxPopupEdit(QWidget* parent) : QLineEdit(parent) {}

void TJebcxPopupEdit::SetPopupControl(QWidget* popup) {
    popup_ = popup;
    if (popup_)
        popup_->setWindowFlags(Qt::Popup);
}

void TJebcxPopupEdit::DropDown() {
    if (!popup_)
        return;
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
}

void TJebcxPopupEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (properties_.ClickOpensPopup(event->button()))
        DropDown();
}

// TJebdxNavBarSkinNavPanePainter

QString TJebdxNavBarSkinNavPanePainter::ViewName() {
    return QStringLiteral("JebdxNavBarSkinNavPaneView");
}

QString TJebdxNavBarSkinNavPanePainter::StripHotkey(const QString& caption) {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            out += caption[i];
            continue;
        }
        if (i + 1 == caption.size()) {
            out += QLatin1Char('_');
        } else if (caption[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    return out;
}

QString TJebdxNavBarSkinNavPanePainter::HeaderText(bool hasActiveVisibleGroup,
                                                   const QString& caption) {
    if (!hasActiveVisibleGroup)
        return QString();
    return QStringLiteral("View By: %1").arg(StripHotkey(caption));
}

QRect TJebdxNavBarSkinNavPanePainter::TextRect(const QRect& header, const QMargins& margins,
                                               int imageWidth) {
    return header.marginsRemoved(margins).adjusted(imageWidth, 0, 0, 0);
}

QString NavBarViewName(int id) {
    static const QMap<int, QString> views{
        {TJebdxNavBarSkinNavPanePainter::kViewId, TJebdxNavBarSkinNavPanePainter::ViewName()}};
    return views.value(id);
}

// TJebcxTextEdit

TJebcxTextEdit::TJebcxTextEdit(QWidget* parent) : QLineEdit(parent) {
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    timer_->setSingleShot(false);
    QObject::connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        selectAll();
    });
    setCursor(Qt::PointingHandCursor);
    if (parentWidget())
        setFont(parentWidget()->font());
    setFrame(false);
    setAttribute(Qt::WA_Hover, false);
    setProperty("SkinName", SkinName());
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    SetState(-1);
}

TJebcxTextEdit::~TJebcxTextEdit() {
    timer_->stop();
    timer_->disconnect();
}

QString TJebcxTextEdit::SkinName() {
    // No skin carries this name, so the plain painter is used.
    return QStringLiteral("{8DB77525-2309-49BD-8449-B8115CD53F97}");
}

void TJebcxTextEdit::SetState(int state) {
    quiet_ = true;
    QPalette colours = palette();
    if (state == 1) {
        colours.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
        unsetCursor();
    } else {
        colours.setColor(QPalette::Text, Qt::gray);
        setCursor(Qt::PointingHandCursor);
        setText(state == -1 ? placeholder_ : QString());
    }
    setPalette(colours);
    tag_ = state;
    quiet_ = false;
}

void TJebcxTextEdit::SetPlaceholder(const QString& text) {
    placeholder_ = text;
    if (tag_ == -1)
        SetState(-1);
}

void TJebcxTextEdit::SetTextQuietly(const QString& text) {
    quiet_ = true;
    setText(text);
    quiet_ = false;
    SetState(1);
}

void TJebcxTextEdit::TextChanged() {
    if (quiet_ || tag_ == -1)
        return;
    const int state = text().trimmed().isEmpty() ? 0 : 1;
    if (state != tag_)
        SetState(state);
    if (OnChange)
        OnChange();
}

void TJebcxTextEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (tag_ == -1)
        SetState(0);
    timer_->start();
}

void TJebcxTextEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (tag_ == -1 || text().trimmed().isEmpty())
        SetState(-1);
}

void TJebcxTextEdit::keyPressEvent(QKeyEvent* event) {
    if (tag_ == -1) {
        SetState(0);
    } else if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        selectAll();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// TJebJvOfficeColorButton

TJebJvOfficeColorButton::TJebJvOfficeColorButton(QWidget* parent) : QToolButton(parent) {
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(false);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("ColorDropDown"));
    QAction* byDefault = menu_->addAction(tr("&Default Color"));
    byDefault->setToolTip(tr("Default Color"));
    QObject::connect(byDefault, &QAction::triggered, this, [this] { Choose(QColor()); });
    auto* grid = new QWidget(menu_);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    static const char* const kColors[] = {
        "#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
        "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
        "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
        "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
        "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"};
    int i = 0;
    for (const char* name : kColors) {
        auto* cell = new QToolButton(grid);
        const QColor color(QString::fromLatin1(name));
        cell->setFixedSize(16, 16);
        cell->setAutoRaise(true);  // hot tracking with a visible frame
        cell->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid "
                                           "#808080; } QToolButton:hover { border: 2px solid "
                                           "#000080; }")
                                .arg(color.name()));
        QObject::connect(cell, &QToolButton::clicked, this, [this, color] {
            Choose(color);
            menu_->close();
        });
        layout->addWidget(cell, i / 8, i % 8);
        ++i;
    }
    auto* gridAction = new QWidgetAction(menu_);
    gridAction->setDefaultWidget(grid);
    menu_->addAction(gridAction);
    QAction* more = menu_->addAction(tr("&More Colors..."));
    more->setToolTip(tr("More Colors..."));
    QObject::connect(more, &QAction::triggered, this, [this] {
        const QColor color = QColorDialog::getColor(color_, this);
        if (color.isValid())
            Choose(color);
    });
    setMenu(menu_);
}

void TJebJvOfficeColorButton::SetSelectedColor(const QColor& color) {
    color_ = color;
    QPixmap swatch(16, 16);
    swatch.fill(color.isValid() ? color : palette().color(QPalette::Window));
    setIcon(QIcon(swatch));
}

void TJebJvOfficeColorButton::Choose(const QColor& color) {
    SetSelectedColor(color);
    if (OnColorChange)
        OnColorChange(color);
}

// TJovDragRecordControlObject

int TJovDragRecordControlObject::GetDragCursor(bool accepted, int, int) {
    specialDrop_ = IsSpecialDrop && IsSpecialDrop();
    if (accepted && specialDrop_)
        return crDragCopy;
    return accepted ? crDrag : crNoDrop;
}

Qt::CursorShape TJovDragRecordControlObject::CursorShape(int cursor) {
    switch (cursor) {
        case crDragCopy:
            return Qt::DragCopyCursor;
        case crDrag:
            return Qt::DragMoveCursor;
        default:
            return Qt::ForbiddenCursor;
    }
}
