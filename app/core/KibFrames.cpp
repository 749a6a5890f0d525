#include "KibFrames.h"

#include "HarrowinIntf.h"
#include "KibLibraryPictures.h"
#include "KibObjThemeManager.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QColor kHoverYellow(0xFF, 0xEA, 0xA9);  // 0xA9EAFF
const QColor kLightYellow(0xFF, 0xFF, 0xE1);  // 0xE1FFFF

void MarkFrame(QWidget* frame, const char* name) {
    frame->setObjectName(QString::fromLatin1(name));
    frame->setProperty(kJovControlKindProperty, QStringLiteral("Frame"));
}

void SetBackground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void SetLabelColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// One about picture of the image library; null while it is not loaded.
QPixmap AboutPicture(bool left) {
    return LibraryPicture([left](IHarrowinIntf& images, QIODevice* stream) {
        if (left)
            images.GetAboutLeftImage(stream);
        else
            images.GetAboutRightImage(stream);
    });
}

QPixmap PlainPicture(const QSize& size, const QColor& color, const QString& text) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

}  // namespace

// TJovGradientPanel

TJovGradientPanel::TJovGradientPanel(QWidget* parent) : QWidget(parent) {
    setProperty(kJovControlKindProperty, QStringLiteral("Panel"));
}

void TJovGradientPanel::SetGradient(const QColor& start, const QColor& end) {
    start_ = start;
    end_ = end;
    update();
}

void TJovGradientPanel::SetBevelColor(const QColor& color) {
    bevel_ = color;
    update();
}

void TJovGradientPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (start_.isValid()) {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, start_);
        gradient.setColorAt(1, end_.isValid() ? end_ : start_);
        painter.fillRect(rect(), gradient);
    }
    if (bevel_.isValid()) {
        painter.setPen(bevel_);
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
}

void TJovGradientPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        OnClick)
        OnClick();
    QWidget::mouseReleaseEvent(event);
}

void TJovGradientPanel::enterEvent(QEnterEvent* event) {
    if (OnHover)
        OnHover(true);
    QWidget::enterEvent(event);
}

void TJovGradientPanel::leaveEvent(QEvent* event) {
    if (OnHover)
        OnHover(false);
    QWidget::leaveEvent(event);
}

// TframSpecialHint

TframSpecialHint::TframSpecialHint(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "framSpecialHint");
    panel_ = new TJovGradientPanel(this);
    panel_->setObjectName(QStringLiteral("lmdpnfSpecialHint"));
    image_ = new QLabel(panel_);
    image_->setObjectName(QStringLiteral("imgInfo"));
    label_ = new QLabel(
        QStringLiteral("Please note that not all records are shown due to filter applied!"),
        panel_);
    label_->setObjectName(QStringLiteral("lblInfo"));
    // Clicks and the mouse over the picture and text count as on the panel.
    for (QWidget* part : {static_cast<QWidget*>(image_), static_cast<QWidget*>(label_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    bottomLine_ = new TJovGradientPanel(this);
    bottomLine_->setObjectName(QStringLiteral("lmdpnfBottomLine"));
    bottomLine_->setFixedHeight(3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    layout->addWidget(bottomLine_);
    panel_->OnClick = [this] { DoClick(); };
    panel_->OnHover = [this](bool entered) { entered ? MouseEnter() : MouseExit(); };

    SetHintKind(1);
    SetClickable(false);
    back_ = QApplication::palette().color(QPalette::ToolTipBase);
    text_ = Qt::black;
    hoverBack_ = kHoverYellow;
    hoverText_ = Qt::black;
    hoverEnabled_ = false;
    ShowColors(back_, text_);
}

void TframSpecialHint::DoClick() {
    if (clickable_ && OnClick)
        OnClick(this);
}

void TframSpecialHint::SetClickable(bool value) {
    clickable_ = value;
    panel_->setCursor(value ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QString TframSpecialHint::GetText() const {
    return label_->text();
}

void TframSpecialHint::SetText(const QString& text) {
    label_->setText(text);
}

void TframSpecialHint::SetBackColor(const QColor& color) {
    back_ = color;
    ShowColors(back_, text_);
}

void TframSpecialHint::SetTextColor(const QColor& color) {
    text_ = color;
    ShowColors(back_, text_);
}

void TframSpecialHint::SetHoverEnabled(bool value) {
    hoverEnabled_ = value;
    if (!value)
        ShowColors(back_, text_);
}

void TframSpecialHint::SetLineColor(const QColor& color) {
    bottomLine_->SetBevelColor(color);
}

void TframSpecialHint::SetHintKind(int kind) {
    if (kind != 0)
        kind_ = kind;
    QFont font = this->font();
    if (kind_ == 2) {
        image_->setPixmap(
            PlainPicture(QSize(20, 20), QColor(0x1C, 0x35, 0x7A), QStringLiteral("!")));
        font.setPointSize(10);
        hoverEnabled_ = true;
        back_ = kHoverYellow;
        text_ = Qt::black;
        hoverBack_ = kLightYellow;
        hoverText_ = Qt::black;
        ShowColors(back_, text_);
    } else {
        image_->setPixmap(
            PlainPicture(QSize(16, 16), QColor(0x1C, 0x35, 0x7A), QStringLiteral("i")));
        hoverEnabled_ = false;
    }
    label_->setFont(font);
    image_->adjustSize();
    label_->adjustSize();
    const int imageHeight = image_->height();
    image_->move(5, 3);
    panel_->setFixedHeight(imageHeight + 6);
    setFixedHeight(panel_->height() + 3);
    const int top = 3 + static_cast<int>(std::lround((imageHeight - label_->height()) / 2.0));
    label_->move(5 + image_->width() + 5, top);
}

void TframSpecialHint::ApplyTheme(const TJovThemeInfoRec& theme) {
    SetLineColor(ColorToQColor(theme.ThemeBorder));
    SetBackground(this, ColorToQColor(theme.LightBackground));
}

void TframSpecialHint::MouseEnter() {
    if (hoverEnabled_)
        ShowColors(hoverBack_, hoverText_);
}

void TframSpecialHint::MouseExit() {
    if (hoverEnabled_)
        ShowColors(back_, text_);
}

void TframSpecialHint::ShowColors(const QColor& back, const QColor& text) {
    shownBack_ = back;
    panel_->SetGradient(back, back);
    SetLabelColor(label_, text);
}

// TframCardPanel

TframCardPanel::TframCardPanel(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "framCardPanel");
    header_ = new TJovGradientPanel(this);
    header_->setObjectName(QStringLiteral("lmdpnfCardPanelHeader"));
    headerText_ = new QLabel(header_);
    headerText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    (new QHBoxLayout(header_))->addWidget(headerText_);
    background_ = new QWidget(this);
    background_->setObjectName(QStringLiteral("pnCardPanelBackground"));
    auto* content = new QVBoxLayout(background_);
    content->setContentsMargins(0, 0, 0, 0);
    footer_ = new TJovGradientPanel(this);
    footer_->setObjectName(QStringLiteral("lmdpnfCardPanelFooter"));
    footerText_ = new QLabel(footer_);
    footerText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    moreAction_ = new QPushButton(QStringLiteral("..."), footer_);
    moreAction_->setObjectName(QStringLiteral("cxbtnCardPanelMoreAction"));
    auto* footerLayout = new QHBoxLayout(footer_);
    footerLayout->addWidget(footerText_, 1);
    footerLayout->addWidget(moreAction_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(background_, 1);
    layout->addWidget(footer_);

    hint_ = new TframSpecialHint(background_);
    content->addWidget(hint_);
    content->addStretch(1);
    hint_->SetClickable(true);
    hint_->hide();
    hint_->OnClick = [this](TframSpecialHint*) {
        if (OnHintClick)
            OnHintClick(this);
    };
    header_->OnClick = [this] {
        if (OnHeaderClick)
            OnHeaderClick(this);
    };
    footer_->OnClick = [this] { FooterClick(); };
    footer_->OnHover = [this](bool entered) { FooterHover(entered); };
    connect(moreAction_, &QPushButton::clicked, this, [this] {
        if (!OnMoreAction)
            return;
        const QPoint at = moreAction_->mapToGlobal(QPoint(0, moreAction_->height()));
        OnMoreAction(this, at.x(), at.y());
    });
    theme_ = GetThemeManager()->CurrentThemeInfo();
    SetMoreActionVisible(false);
    SetShowMoreCount(0, 0);
    ApplyTheme(theme_);
}

void TframCardPanel::ApplyTheme(const TJovThemeInfoRec& theme) {
    theme_ = theme;
    SetBackground(this, ColorToQColor(theme.LightBackground));
    SetBackground(background_, ColorToQColor(theme.LightBackground));
    header_->SetBevelColor(ColorToQColor(theme.ThemeBorder));
    footer_->SetBevelColor(ColorToQColor(theme.ThemeBorder));
    hint_->SetLineColor(ColorToQColor(theme.ThemeBorder));
    PaintHeader();
    FooterHover(false);
}

void TframCardPanel::PaintHeader() {
    if (highlighted_) {
        header_->SetGradient(Qt::white, ColorToQColor(theme_.SelectionBackground));
        SetLabelColor(headerText_, ColorToQColor(theme_.FontColor));
        return;
    }
    header_->SetGradient(ColorToQColor(theme_.ThemeGradientStart),
                         ColorToQColor(theme_.ThemeGradientEnd));
    SetLabelColor(headerText_, ColorToQColor(theme_.GroupPanelFontColor));
}

void TframCardPanel::SetHighlighted(bool value) {
    highlighted_ = value;
    PaintHeader();
}

void TframCardPanel::SetHeaderText(const QString& text) {
    headerText_->setText(text);
}

void TframCardPanel::SetFooterText(const QString& text) {
    footerText_->setText(text);
}

QString TframCardPanel::FooterText() const {
    return footerText_->text();
}

void TframCardPanel::SetHintText(const QString& text) {
    hint_->SetText(text);
    hint_->setVisible(!text.isEmpty());
}

void TframCardPanel::HideHint() {
    hint_->hide();
}

void TframCardPanel::SetMoreActionVisible(bool value) {
    moreActionForced_ = value;
    if (value)
        moreAction_->show();
}

bool TframCardPanel::MoreActionShown() const {
    return moreAction_->isVisibleTo(const_cast<TframCardPanel*>(this));
}

void TframCardPanel::SetShowMoreCount(int shown, int total) {
    showMore_ = total > 0 && shown < total;
    if (showMore_)
        SetFooterText(QStringLiteral("%1 (%2) Show More").arg(shown).arg(total));
    else if (total > 0)
        SetFooterText(QStringLiteral("%1 (%2)").arg(shown).arg(total));
    else
        SetFooterText(QString());
    footer_->setCursor(showMore_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!moreActionForced_)
        moreAction_->setVisible(showMore_);
}

void TframCardPanel::FooterClick() {
    if (showMore_ && OnShowMoreClick)
        OnShowMoreClick(this);
    else if (OnHeaderClick)
        OnHeaderClick(this);
}

void TframCardPanel::FooterHover(bool entered) {
    if (entered && showMore_) {
        footer_->SetGradient(ColorToQColor(theme_.SelectionBackground), Qt::white);
        SetLabelColor(footerText_, ColorToQColor(theme_.FontColor));
        return;
    }
    footer_->SetGradient(ColorToQColor(theme_.ThemeGradientStart),
                         ColorToQColor(theme_.ThemeGradientEnd));
    SetLabelColor(footerText_, ColorToQColor(theme_.GroupPanelFontColor));
}

// TframAboutImageForVey

TframAboutImageForVey::TframAboutImageForVey(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "framAboutImageForVey");
    auto* left = new QLabel(this);
    left->setObjectName(QStringLiteral("imgLeft"));
    const QPixmap leftPicture = AboutPicture(true);
    left->setPixmap(leftPicture.isNull() ? PlainPicture(QSize(160, 120), QColor(0x1C, 0x35, 0x7A),
                                                        QStringLiteral("Tesmar Pennolo"))
                                         : leftPicture);
    auto* right = new QLabel(this);
    right->setObjectName(QStringLiteral("imgRight"));
    const QPixmap rightPicture = AboutPicture(false);
    right->setPixmap(rightPicture.isNull()
                         ? PlainPicture(QSize(120, 120), QColor(0x4A, 0x6F, 0xA5), QString())
                         : rightPicture);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, 0, Qt::AlignLeft);
    layout->addStretch(1);
    layout->addWidget(right, 0, Qt::AlignRight);
}

// TframViewPageControl

TframViewPageControl::TframViewPageControl(QWidget* parent) : QWidget(parent) {
    MarkFrame(this, "framViewPageControl");
    panel_ = new TJovGradientPanel(this);
    panel_->setObjectName(QStringLiteral("lmdpnfViewPageControlPanel"));
    combo_ = new QComboBox(panel_);
    combo_->setObjectName(QStringLiteral("cximgcbViewItem"));
    (new QHBoxLayout(panel_))->addWidget(combo_, 0, Qt::AlignLeft);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("cxpcViewPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    layout->addWidget(pages_, 1);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!quiet_)
            ComboChanged(index);
    });
}

TframViewPageControl::TAddedView TframViewPageControl::AddView(int viewId, const QString& caption,
                                                               int imageIndex, int pageIndex) {
    TAddedView result;
    views_.push_back({viewId, caption, -1});
    quiet_ = true;
    combo_->addItem(caption, viewId);
    combo_->setItemData(combo_->count() - 1, imageIndex, Qt::UserRole + 1);
    quiet_ = false;
    QWidget* page = nullptr;
    if (pageIndex < 0) {
        page = new QWidget;
        page->setObjectName(caption);
        SetBackground(page, Qt::white);
        page->setFont(font());
        pageIndex = pages_->addWidget(page);
    } else {
        page = pages_->widget(pageIndex);
    }
    views_.back().PageIndex = page ? pageIndex : -1;
    result.PageIndex = views_.back().PageIndex;
    result.Page = page;
    return result;
}

void TframViewPageControl::ComboChanged(int index) {
    ShowSelectedPage();
    const int selected = combo_->itemData(index).toInt();
    if (OnViewChanged)
        OnViewChanged(selected, lastViewId_);
    lastViewId_ = selected;
}

void TframViewPageControl::SelectView(int viewId) {
    if (combo_->count() == 0)
        return;
    const int found = viewId < 0 ? -1 : combo_->findData(viewId);
    quiet_ = true;
    combo_->setCurrentIndex(found < 0 ? 0 : found);
    quiet_ = false;
    lastViewId_ = combo_->currentData().toInt();
    ShowSelectedPage();
}

void TframViewPageControl::ShowSelectedPage() {
    const int page = GetSelectedPageIndex();
    if (page >= 0 && page < pages_->count())
        pages_->setCurrentIndex(page);
}

int TframViewPageControl::GetSelectedViewId() const {
    const int index = combo_->currentIndex();
    return index >= 0 && index < static_cast<int>(views_.size()) ? views_[index].ViewId : -1;
}

int TframViewPageControl::GetSelectedPageIndex() const {
    const int index = combo_->currentIndex();
    return index >= 0 && index < static_cast<int>(views_.size()) ? views_[index].PageIndex : -1;
}

void TframViewPageControl::ApplyTheme(const TJovThemeInfoRec& theme) {
    panel_->SetGradient(ColorToQColor(theme.ThemeGradientStart),
                        ColorToQColor(theme.ThemeGradientEnd));
    panel_->SetBevelColor(ColorToQColor(theme.ThemeBorder));
}
