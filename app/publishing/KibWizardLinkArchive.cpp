/*
 * Shows a dialog with a side bar and a matching page beside it, from which the user picks a shared
 * post to link to. A change of side bar row calls ShowPage, which switches the page and refreshes
 * the heading and picture. OK and a post chosen in the browser both end with mrOk. The caller then
 * reads the result through GetPermalink and GetTitle, which ask the browser directly, so the
 * dialog object must still exist at that time.
 */
#include "KibWizardLinkArchive.h"

#include "JebSkinManager.h"
#include "KibDataImages.h"
#include "KibFrameBlogArchiveBrowser.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Used both as side bar row and as tab index: ShowPage takes the row and applies it to the tabs
// unchanged, so items and tabs must be added in the same order.
constexpr int kArchivePage = 0;
constexpr int kArchivePicture = 83;  // of the images module's 32 list

// The style's link picture while the images module has no large list.
QPixmap ArchivePicture(const QWidget& wizard) {
    // A null image counts as missing, so a module without this picture also ends at the style's
    // icon.
    if (const TdmImages* images = dmImages())
        if (const QImage picture = images->cximgl32x32.Image(kArchivePicture); !picture.isNull())
            return QPixmap::fromImage(picture);
    return wizard.style()->standardIcon(QStyle::SP_DirLinkIcon).pixmap(32, 32);
}

// The selected item in the theme's gradient with a frame in its border
// colour; the others the default way.
class TSideBarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The view draws further items with the same painter, so the pen set below has to be
        // undone at the end.
        painter->save();
        // One pixel stays free on each side: a row of 140 by 44 at (0, 0) gives a fill of 138 by
        // 42 at (1, 1).
        const QRect fill = option.rect.adjusted(1, 1, -1, -1);
        QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
        gradient.setColorAt(0, GradientStart);
        gradient.setColorAt(1, GradientEnd);
        painter->fillRect(fill, gradient);
        painter->setPen(Border);
        // drawRect with a one pixel pen covers one pixel more than the rectangle's width and
        // height, so right and bottom give up an extra pixel. A fill of 138 by 42 gives a
        // rectangle of 135 by 39, whose outline covers 136 by 40 and lies one pixel inside the
        // fill on each side.
        painter->drawRect(fill.adjusted(1, 1, -2, -2));
        // Icon and text are still drawn by the style, but from a copy without the selected state;
        // otherwise the style would paint its own highlight over the gradient.
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        plain.backgroundBrush = Qt::NoBrush;
        initStyleOption(&plain, index);
        // Reset again because initStyleOption fills the brush from the item's background role.
        plain.backgroundBrush = Qt::NoBrush;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        painter->restore();
    }

    // These colours apply until ThemeChanged replaces them.
    QColor GradientStart{0xFF, 0xF4, 0xCC};
    QColor GradientEnd{0xFF, 0xD8, 0x7A};
    QColor Border{0xC2, 0x9B, 0x3C};
};

}  // namespace

TfrmKibWizardLinkArchive::TfrmKibWizardLinkArchive(QWidget* parent) : TfrmJovWizard(parent) {
    setObjectName(QStringLiteral("frmKibWizardLinkArchive"));
    setWindowTitle(QCoreApplication::translate("Tarnwick", "Link Library"));
    setFont(QApplication::font());

    auto* row = new QHBoxLayout(cxtsMain());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* side = new QWidget(cxtsMain());
    side->setObjectName(QStringLiteral("pnlSideBar"));
    side->setFixedWidth(150);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(4, 4, 4, 4);
    auto* group = new QLabel(QCoreApplication::translate("Tarnwick", "Link"), side);
    group->setObjectName(QStringLiteral("nbgLink"));
    SetHeadingFont(group);
    sideBar_ = new QListWidget(side);
    sideBar_->setObjectName(QStringLiteral("nbLink"));
    sideBar_->setFont(font());
    sideBar_->setFrameShape(QFrame::NoFrame);
    sideBar_->setIconSize(QSize(32, 32));
    sideBar_->setViewMode(QListView::ListMode);
    // A view does not take ownership of its delegate, so the list is made its parent. ThemeChanged
    // finds it again through itemDelegate().
    sideBar_->setItemDelegate(new TSideBarDelegate(sideBar_));
    auto* item =
        new QListWidgetItem(QIcon(ArchivePicture(*this)),
                            QCoreApplication::translate("Tarnwick", "Web Diary Archive"), sideBar_);
    item->setSizeHint(QSize(140, 44));
    sideColumn->addWidget(group);
    sideColumn->addWidget(sideBar_, 1);

    content_ = new QTabWidget(cxtsMain());
    content_->setObjectName(QStringLiteral("cxpcContent"));
    // The side bar does the switching, so the tabs' own bar is not needed.
    content_->tabBar()->hide();
    content_->setDocumentMode(true);
    browser_ = new TframBlogArchiveBrowser(content_);
    browser_->SetMargins(35, 5, 12, 6);
    browser_->OnPostChosen = [this](const QString&) { SetModalResult(mrOk); };
    content_->addTab(browser_, QCoreApplication::translate("Tarnwick", "Web Diary Archive"));
    row->addWidget(side);
    row->addWidget(content_, 1);

    // The signal reports -1 when the list has no current row; the page then stays as it is.
    connect(sideBar_, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0)
            ShowPage(index);
    });
    connect(acCancel(), &QAction::triggered, this, [this] { SetModalResult(mrCancel); });

    // Page 0 is cxtsMain(), which holds the side bar and the tabs together, so the wizard itself
    // stays on one page.
    TJovPageInfoRec info;
    info.PageIndex = 0;
    info.Next = {true, 3, QString(), true};
    info.Cancel = {true, 1, QString(), true};
    ApplyPageInfo(info);
    sideBar_->setCurrentRow(kArchivePage);
    // Called directly as well, because setCurrentRow gives no signal if the row is already
    // current, and page and heading must be set in that case too.
    ShowPage(kArchivePage);
    resize(620, 460);
    // Comes after the controls are built: ThemeChanged uses the side bar, the tabs and the browser
    // without testing them for null.
    RegisterThemeClient();
}

TfrmKibWizardLinkArchive::~TfrmKibWizardLinkArchive() = default;

void TfrmKibWizardLinkArchive::ShowPage(int index) {
    content_->setCurrentIndex(index);
    if (index == kArchivePage) {
        SetPageTitle(QCoreApplication::translate("Tarnwick", "Web Diary Archive"),
                     QCoreApplication::translate("Tarnwick", "Hyperlink to shared diary posts"));
        imgNewPost()->setPixmap(ArchivePicture(*this));
    }
}

void TfrmKibWizardLinkArchive::NextPage(int, TJovPageInfoRec&) {
    // The only button forward is OK.
    SetModalResult(mrOk);
}

void TfrmKibWizardLinkArchive::GetPermalink(QString& text) const {
    // Clearing first keeps an old value in the caller's string from being taken for an answer.
    text.clear();
    if (content_->currentIndex() == kArchivePage)
        browser_->GetPermalink(text);
}

void TfrmKibWizardLinkArchive::GetTitle(QString& text) const {
    text.clear();
    if (content_->currentIndex() == kArchivePage)
        browser_->GetTitle(text);
}

void TfrmKibWizardLinkArchive::ThemeChanged(const TJovThemeInfoRec& theme) {
    TfrmJovWizard::ThemeChanged(theme);
    ApplyPageColors(theme);
    if (auto* delegate = dynamic_cast<TSideBarDelegate*>(sideBar_->itemDelegate())) {
        delegate->GradientStart = ColorToQColor(theme.ThemeGradientStart);
        delegate->GradientEnd = ColorToQColor(theme.ThemeGradientEnd);
        delegate->Border = ColorToQColor(theme.ThemeBorder);
    }
    const QColor background = ColorToQColor(theme.LightBackground);
    for (QWidget* panel : {static_cast<QWidget*>(sideBar_->parentWidget()),
                           static_cast<QWidget*>(content_), cxtsMain()}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, background);
        panel->setPalette(palette);
        // Without this a plain QWidget lets its parent show through, and the Window colour set
        // above would not be seen.
        panel->setAutoFillBackground(true);
    }
    QPalette bevel = browser_->lmdpnfNoBlogAccount()->palette();
    bevel.setColor(QPalette::Dark, ColorToQColor(theme.ThemeBorder));
    browser_->lmdpnfNoBlogAccount()->setPalette(bevel);
    browser_->SetChooserSkin(theme.SkinName);
}
