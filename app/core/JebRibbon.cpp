#include "JebRibbon.h"

#include "CoreLog.h"
#include "IniFile.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRibbonSection = QStringLiteral("Ribbon");
const QString kQuickAccessSection = QStringLiteral("QuickAccess");

QToolButton* MakeButton(QAction* action, QWidget* parent, bool large) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setAutoRaise(true);
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (action->menu())
        button->setPopupMode(QToolButton::MenuButtonPopup);
    if (large)
        button->setMinimumSize(48, 66);
    // A hidden command takes its button away, as the bars' items do.
    button->setVisible(action->isVisible());
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setVisible(action->isVisible()); });
    return button;
}

}  // namespace

// ---- group ----

TJebRibbonGroup::TJebRibbonGroup(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    grid_ = new QGridLayout;
    grid_->setSpacing(1);
    layout->addLayout(grid_, 1);
    caption_ = new QLabel(caption, this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setStyleSheet(QStringLiteral("color: #5a5a5a;"));
    layout->addWidget(caption_);
}

QToolButton* TJebRibbonGroup::AddButton(QAction* action, bool large) {
    QToolButton* button = MakeButton(action, this, large);
    if (large) {
        if (row_ > 0)
            ++column_;
        grid_->addWidget(button, 0, column_, 3, 1);
        ++column_;
        row_ = 0;
        return button;
    }
    grid_->addWidget(button, row_, column_);
    if (++row_ == 3) {
        row_ = 0;
        ++column_;
    }
    return button;
}

void TJebRibbonGroup::AddWidget(QWidget* widget) {
    widget->setParent(this);
    grid_->addWidget(widget, row_, column_);
    if (++row_ == 3) {
        row_ = 0;
        ++column_;
    }
}

void TJebRibbonGroup::SetCaption(const QString& caption) {
    caption_->setText(caption);
}

QString TJebRibbonGroup::Caption() const {
    return caption_->text();
}

// ---- backstage ----

TJebRibbonBackstage::TJebRibbonBackstage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Backstage"));
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, Qt::white);
    setPalette(shade);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("BackstageMenu"));
    column->setAutoFillBackground(true);
    QPalette blue = column->palette();
    blue.setColor(QPalette::Window, QColor(0x2B, 0x57, 0x9A));
    blue.setColor(QPalette::ButtonText, Qt::white);
    column->setPalette(blue);
    column->setFixedWidth(160);
    commands_ = new QVBoxLayout(column);
    commands_->setContentsMargins(0, 8, 0, 8);
    commands_->setSpacing(0);
    commands_->addStretch(1);
    layout->addWidget(column);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_, 1);
    hide();
    if (parent)
        parent->installEventFilter(this);
}

QToolButton* TJebRibbonBackstage::AddCommand(QAction* action) {
    QToolButton* button = MakeButton(action, this, false);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(30);
    connect(button, &QToolButton::clicked, this, [this] { Close(); });
    commands_->insertWidget(commands_->count() - 1, button);
    commandButtons_.emplace_back(action, button);
    return button;
}

void TJebRibbonBackstage::AddSeparator() {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    commands_->insertWidget(commands_->count() - 1, line);
}

int TJebRibbonBackstage::AddPage(const QString& objectName, const QString& caption, QWidget* page) {
    auto* entry = new QToolButton(this);
    entry->setObjectName(objectName);
    entry->setText(caption);
    entry->setCheckable(true);
    entry->setAutoRaise(true);
    // The checked entry keeps its white text readable on the blue column.
    entry->setStyleSheet(QStringLiteral(
        "QToolButton { color: white; border: none; }"
        "QToolButton:checked { background: #1E3F73; color: white; font-weight: bold; }"));
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    entry->setMinimumHeight(30);
    const int index = int(pages_.size());
    connect(entry, &QToolButton::clicked, this, [this, index] { SetActivePage(index); });
    commands_->insertWidget(commands_->count() - 1, entry);
    page->setParent(stack_);
    stack_->addWidget(page);
    pages_.push_back({entry, page});
    if (active_ < 0)
        SetActivePage(index);
    return index;
}

void TJebRibbonBackstage::SetPageVisible(int index, bool visible) {
    if (index < 0 || index >= int(pages_.size()))
        return;
    pages_[size_t(index)].Entry->setVisible(visible);
    if (!visible && active_ == index)
        for (int other = 0; other < int(pages_.size()); ++other)
            if (other != index && !pages_[size_t(other)].Entry->isHidden()) {
                SetActivePage(other);
                break;
            }
}

bool TJebRibbonBackstage::IsPageVisible(int index) const {
    return index >= 0 && index < int(pages_.size()) && !pages_[size_t(index)].Entry->isHidden();
}

void TJebRibbonBackstage::RemoveCommand(QAction* action) {
    for (auto it = commandButtons_.begin(); it != commandButtons_.end(); ++it)
        if (it->first == action) {
            delete it->second;
            commandButtons_.erase(it);
            return;
        }
}

void TJebRibbonBackstage::SetActivePage(int index) {
    if (index < 0 || index >= int(pages_.size()))
        return;
    active_ = index;
    for (int i = 0; i < int(pages_.size()); ++i)
        pages_[size_t(i)].Entry->setChecked(i == index);
    stack_->setCurrentWidget(pages_[size_t(index)].Page);
}

int TJebRibbonBackstage::ActivePage() const {
    return active_;
}

void TJebRibbonBackstage::Open() {
    FitParent();
    show();
    raise();
}

void TJebRibbonBackstage::Close() {
    hide();
}

void TJebRibbonBackstage::FitParent() {
    if (auto* owner = parentWidget())
        setGeometry(owner->rect());
}

bool TJebRibbonBackstage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        FitParent();
    return QWidget::eventFilter(watched, event);
}

// ---- ribbon ----

TJebRibbon::TJebRibbon(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Ribbon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The quick-access bar has a row of its own above the tabs, so a long
    // bar never squeezes the tab strip.
    quickAccess_ = new QToolBar(this);
    quickAccess_->setObjectName(QStringLiteral("QuickAccessBar"));
    quickAccess_->setIconSize(QSize(16, 16));
    quickAccess_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    layout->addWidget(quickAccess_);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    appButton_ = new QToolButton(this);
    appButton_->setObjectName(QStringLiteral("ApplicationButton"));
    appButton_->setText(QStringLiteral("File"));
    appButton_->setMinimumWidth(56);
    appButton_->setStyleSheet(
        QStringLiteral("QToolButton { background: #2B579A; color: white; padding: 3px 10px; }"));
    top->addWidget(appButton_);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("RibbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    top->addWidget(tabs_, 1);
    layout->addLayout(top);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("RibbonPages"));
    pages_->setFixedHeight(96);
    layout->addWidget(pages_);

    backstage_ = new TJebRibbonBackstage(parent ? parent : this);
    connect(appButton_, &QToolButton::clicked, this, [this] {
        if (backstage_->IsOpen())
            backstage_->Close();
        else
            backstage_->Open();
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < int(tabPages_.size()))
            pages_->setCurrentWidget(tabPages_[size_t(index)].Page);
        if (OnActiveTabChanged)
            OnActiveTabChanged(index);
    });
    connect(tabs_, &QTabBar::tabBarDoubleClicked, this, [this] { SetMinimized(!minimized_); });
}

int TJebRibbon::AddTab(const QString& objectName, const QString& caption, const QString& context) {
    TTab tab;
    tab.ObjectName = objectName;
    tab.Context = context;
    tab.Page = new QWidget(pages_);
    tab.Page->setObjectName(objectName);
    tab.Groups = new QHBoxLayout(tab.Page);
    tab.Groups->setContentsMargins(2, 2, 2, 2);
    tab.Groups->setSpacing(6);
    tab.Groups->addStretch(1);
    pages_->addWidget(tab.Page);
    const int index = tabs_->addTab(caption);
    if (!context.isEmpty()) {
        tabs_->setTabToolTip(index, context);
        tabs_->setTabTextColor(index, QColor(0xC0, 0x50, 0x00));
    }
    tabPages_.push_back(tab);
    RefreshTabs();
    return index;
}

TJebRibbonGroup* TJebRibbon::AddGroup(int tab, const QString& objectName, const QString& caption) {
    TTab& page = tabPages_.at(size_t(tab));
    auto* group = new TJebRibbonGroup(objectName, caption, page.Page);
    page.Groups->insertWidget(page.Groups->count() - 1, group);
    return group;
}

int TJebRibbon::TabIndex(const QString& objectName) const {
    for (int i = 0; i < int(tabPages_.size()); ++i)
        if (tabPages_[size_t(i)].ObjectName == objectName)
            return i;
    return -1;
}

QString TJebRibbon::TabCaption(int tab) const {
    return tabs_->tabText(tab);
}

TJebRibbonGroup* TJebRibbon::FindGroup(const QString& objectName) const {
    return findChild<TJebRibbonGroup*>(objectName);
}

void TJebRibbon::SetTabVisible(int tab, bool visible) {
    if (tab < 0 || tab >= int(tabPages_.size()))
        return;
    tabPages_[size_t(tab)].Hidden = !visible;
    RefreshTabs();
}

bool TJebRibbon::IsTabVisible(int tab) const {
    return tab >= 0 && tab < int(tabPages_.size()) && tabs_->isTabVisible(tab);
}

void TJebRibbon::SetActiveTab(int tab) {
    if (IsTabVisible(tab))
        tabs_->setCurrentIndex(tab);
}

int TJebRibbon::ActiveTab() const {
    return tabs_->currentIndex();
}

void TJebRibbon::SetContextVisible(const QString& context, bool visible, bool activate) {
    int first = -1;
    for (int i = 0; i < int(tabPages_.size()); ++i) {
        TTab& tab = tabPages_[size_t(i)];
        if (tab.Context != context)
            continue;
        tab.ContextShown = visible;
        if (first < 0)
            first = i;
    }
    RefreshTabs();
    if (visible && activate && first >= 0)
        SetActiveTab(first);
}

bool TJebRibbon::IsContextVisible(const QString& context) const {
    for (const TTab& tab : tabPages_)
        if (tab.Context == context && tab.ContextShown)
            return true;
    return false;
}

void TJebRibbon::HideContextualTabs() {
    for (TTab& tab : tabPages_)
        if (!tab.Context.isEmpty())
            tab.ContextShown = false;
    RefreshTabs();
}

void TJebRibbon::RefreshTabs() {
    const int current = tabs_->currentIndex();
    for (int i = 0; i < int(tabPages_.size()); ++i) {
        const TTab& tab = tabPages_[size_t(i)];
        const bool shown = !tab.Hidden && (tab.Context.isEmpty() || tab.ContextShown);
        // Qt 6.4 drops a pending relayout when a tab is set to the state it
        // already has, which left a shown tab without room in the bar.
        if (tabs_->isTabVisible(i) != shown)
            tabs_->setTabVisible(i, shown);
    }
    // A tab that went away leaves the first visible one active.
    if (current >= 0 && !tabs_->isTabVisible(current))
        for (int i = 0; i < int(tabPages_.size()); ++i)
            if (tabs_->isTabVisible(i)) {
                tabs_->setCurrentIndex(i);
                break;
            }
}

void TJebRibbon::SetMinimized(bool minimized) {
    if (minimized_ == minimized)
        return;
    minimized_ = minimized;
    pages_->setVisible(!minimized);
    if (OnMinimizedChanged)
        OnMinimizedChanged(minimized);
}

void TJebRibbon::BeginUpdate() {
    if (updates_++ == 0)
        setUpdatesEnabled(false);
}

void TJebRibbon::EndUpdate() {
    if (updates_ > 0 && --updates_ == 0)
        setUpdatesEnabled(true);
}

bool TJebRibbon::SaveToIniFile(const QString& fileName) const {
    TIniFile ini(fileName);
    QStringList entries;
    for (QAction* action : quickAccess_->actions())
        if (action->isVisible() && !action->objectName().isEmpty())
            entries << action->objectName();
    return ini.WriteBool(kRibbonSection, QStringLiteral("Minimized"), minimized_) &&
           ini.WriteString(
               kRibbonSection, QStringLiteral("ActiveTab"),
               ActiveTab() >= 0 ? tabPages_[size_t(ActiveTab())].ObjectName : QString()) &&
           ini.WriteString(kQuickAccessSection, QStringLiteral("Items"),
                           entries.join(QLatin1Char(',')));
}

bool TJebRibbon::LoadFromIniFile(const QString& fileName) {
    if (!QFileInfo(fileName).isReadable())
        return false;
    const TIniFile ini(fileName);
    if (!ini.SectionExists(kRibbonSection)) {
        qCDebug(lcCore) << "A ribbon layout without its section is left alone:" << fileName;
        return false;
    }
    SetMinimized(ini.ReadBool(kRibbonSection, QStringLiteral("Minimized"), minimized_));
    const int tab = TabIndex(ini.ReadString(kRibbonSection, QStringLiteral("ActiveTab"), {}));
    if (tab >= 0 && tabPages_[size_t(tab)].Context.isEmpty())
        SetActiveTab(tab);
    if (ini.ValueExists(kQuickAccessSection, QStringLiteral("Items"))) {
        const QStringList shown = ini.ReadString(kQuickAccessSection, QStringLiteral("Items"), {})
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QAction* action : quickAccess_->actions())
            if (!action->objectName().isEmpty() && !action->isSeparator())
                action->setVisible(shown.contains(action->objectName()));
    }
    return true;
}

// ---- gallery ----

TJebRibbonGallery::TJebRibbonGallery(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(4);
}

int TJebRibbonGallery::AddGroup(const QString& header, bool headerVisible) {
    TGroup group;
    group.Header = new QLabel(header, this);
    group.Header->setStyleSheet(
        QStringLiteral("font-weight: bold; background: #eeeeee; padding: 2px;"));
    group.Header->setVisible(headerVisible);
    group.Cells = new QWidget(this);
    group.Grid = new QGridLayout(group.Cells);
    group.Grid->setContentsMargins(0, 0, 0, 0);
    group.Grid->setSpacing(2);
    group.Cells->setVisible(false);
    layout_->addWidget(group.Header);
    layout_->addWidget(group.Cells);
    groups_.push_back(group);
    return int(groups_.size()) - 1;
}

void TJebRibbonGallery::SetGroupHeaderVisible(int group, bool visible) {
    groups_.at(size_t(group)).Header->setVisible(visible);
}

bool TJebRibbonGallery::IsGroupHeaderVisible(int group) const {
    return !groups_.at(size_t(group)).Header->isHidden();
}

int TJebRibbonGallery::AddItem(int group, const QString& caption, int tag, const QPixmap& glyph) {
    TGroup& target = groups_.at(size_t(group));
    auto* item = new QToolButton(target.Cells);
    item->setToolTip(caption);
    item->setIcon(QIcon(glyph));
    item->setIconSize(glyph.size());
    item->setCheckable(true);
    item->setAutoRaise(true);
    item->setProperty("Tag", tag);
    const int index = int(target.Items.size());
    target.Grid->addWidget(item, index / columns_, index % columns_);
    target.Items.push_back(item);
    target.Cells->setVisible(true);
    connect(item, &QToolButton::clicked, this, [this, group, index] { ClickItem(group, index); });
    return index;
}

int TJebRibbonGallery::ItemCount(int group) const {
    return int(groups_.at(size_t(group)).Items.size());
}

int TJebRibbonGallery::ItemTag(int group, int item) const {
    return groups_.at(size_t(group)).Items.at(size_t(item))->property("Tag").toInt();
}

QString TJebRibbonGallery::ItemCaption(int group, int item) const {
    return groups_.at(size_t(group)).Items.at(size_t(item))->toolTip();
}

void TJebRibbonGallery::SelectItem(int group, int item) {
    selected_ = {group, item};
    for (int g = 0; g < int(groups_.size()); ++g)
        for (int i = 0; i < int(groups_[size_t(g)].Items.size()); ++i)
            groups_[size_t(g)].Items[size_t(i)]->setChecked(g == group && i == item);
}

void TJebRibbonGallery::ClickItem(int group, int item) {
    SelectItem(group, item);
    if (OnItemClick)
        OnItemClick(group, item);
}
